#pragma once
// A 2D affine map (x, y) -> (a x + c y + tx, b x + d y + ty). Drawing works
// in 2D: a scene object's 3D world matrix is projected onto the xy plane, so
// a 180-degree turn about x or y becomes a mirror and z scale drops out.
#include "engine/core/Math.h"

namespace engine {

struct Mat2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  constexpr Mat2D operator*(const Mat2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  constexpr float Determinant() const { return a * d - b * c; }
  Mat2D Inverse() const {
    float det = Determinant();
    if (det == 0) return {1, 0, 0, 1, -tx, -ty};
    float i = 1.0f / det;
    Mat2D r{d * i, -b * i, -c * i, a * i, 0, 0};
    Vec2 t = r.ApplyVector({tx, ty});
    r.tx = -t.x;
    r.ty = -t.y;
    return r;
  }
  // True when the map keeps axis-aligned rectangles axis-aligned.
  bool AxisAligned() const { return b == 0 && c == 0; }

  static constexpr Mat2D Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
  static constexpr Mat2D Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
  // The xy part of a 3D affine (orthographic projection along z).
  static constexpr Mat2D FromAffine(const Affine& m) {
    return {m.m[0][0], m.m[0][1], m.m[1][0], m.m[1][1], m.t.x, m.t.y};
  }
};

}  // namespace engine
