/*
 * Plain float vectors, colours, quaternions and affine transforms, passed and returned by value,
 * so no operation alters its operands. Vec2 converts to Vec3 implicitly with z = 0, and xy() drops
 * z again. An Affine can be composed from a position, a Quat and a scale, and Decompose splits it
 * back into those parts. The free functions at the end are scalar helpers.
 */
#pragma once
// Small value types for positions, rotations and colours.
#include <cmath>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
  // Exact comparison of each component; use NearlyEqual on computed values that may differ by
  // rounding.
  constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 Scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
  constexpr bool operator==(const Vec3&) const = default;
  constexpr Vec2 xy() const { return {x, y}; }
  float Length() const { return std::sqrt(x * x + y * y + z * z); }
  static constexpr Vec3 One() { return {1, 1, 1}; }
};

// The default is opaque white, which leaves the other factor of operator* unchanged. Channels are
// not clamped, so sums or products may leave 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
  // Hamilton product, so order matters: the unit x quaternion times the unit y one gives z = 1,
  // the reverse gives z = -1.
  Quat operator*(const Quat& q) const {
    return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
            w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
  }
  // Negating the vector part inverts a unit quaternion only; the length is not divided out.
  Quat Inverse() const { return {-x, -y, -z, w}; }
  Vec3 Rotate(Vec3 v) const;
  // Degrees; applied about z, then x, then y (the order the stage's Euler angles use).
  static Quat FromEuler(Vec3 degrees);
  Vec3 ToEuler() const;
};

// Affine transform: a 3x3 linear part (columns) and a translation.
struct Affine {
  float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // m[col][row]
  Vec3 t;
  static Affine Compose(Vec3 position, const Quat& rotation, Vec3 scale);
  Affine operator*(const Affine& o) const;
  Vec3 Apply(Vec3 p) const;        // point
  Vec3 ApplyVector(Vec3 v) const;  // direction, no translation
  Affine Inverse() const;
  // Splits into translation, rotation and (positive-determinant-corrected) scale.
  void Decompose(Vec3& position, Quat& rotation, Vec3& scale) const;
};

// t is not clamped: Lerp(10, 20, 1.5) is 25.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// The tolerance is absolute. Above 1024 neighbouring floats lie further apart than the default
// eps, so there it accepts only equal values.
inline bool NearlyEqual(float a, float b, float eps = 1e-4f) { return std::fabs(a - b) <= eps; }

}  // namespace engine
