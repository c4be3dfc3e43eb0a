/*
 * Converts between Euler angles in degrees, quaternions and affine transforms, and applies,
 * chains, inverts and splits the transforms. Angles become a quaternion, whose rotated, scaled
 * axes form the matrix columns; Decompose and ToEuler go the other way. Matrices are stored as
 * m[column][row] with the translation apart, and rotations must be unit quaternions, since nothing
 * here normalizes them.
 */
#include "engine/core/Math.h"

namespace engine {
namespace {
constexpr float kDeg = 3.14159265358979323846f / 180.0f;

// The axis must be unit length; 90 degrees about y gives (0, 0.707, 0, 0.707).
Quat AxisAngle(float ax, float ay, float az, float degrees) {
  float h = degrees * kDeg * 0.5f;
  float s = std::sin(h);
  return {ax * s, ay * s, az * s, std::cos(h)};
}
}  // namespace

Vec3 Quat::Rotate(Vec3 v) const {
  // v' = v + 2w(q x v) + 2 q x (q x v)
  Vec3 q{x, y, z};
  Vec3 t{2 * (q.y * v.z - q.z * v.y), 2 * (q.z * v.x - q.x * v.z), 2 * (q.x * v.y - q.y * v.x)};
  Vec3 c{q.y * t.z - q.z * t.y, q.z * t.x - q.x * t.z, q.x * t.y - q.y * t.x};
  return {v.x + w * t.x + c.x, v.y + w * t.y + c.y, v.z + w * t.z + c.z};
}

Quat Quat::FromEuler(Vec3 d) {
  // z first, then x, then y: q = qy * qx * qz
  return AxisAngle(0, 1, 0, d.y) * AxisAngle(1, 0, 0, d.x) * AxisAngle(0, 0, 1, d.z);
}

Vec3 Quat::ToEuler() const {
  // Inverse of FromEuler (y * x * z order).
  float sinX = 2 * (w * x - y * z);
  Vec3 e;
  // Beyond about 89.2 degrees of pitch, y and z turn about nearly the same axis, so pitch snaps to
  // 90 with its sign and y takes the whole remaining turn.
  if (std::fabs(sinX) >= 0.9999f) {
    e.x = std::copysign(90.0f, sinX);
    e.y = std::atan2(2 * (x * z - w * y), 1 - 2 * (y * y + z * z)) / kDeg * -1.0f;
    e.z = 0;
  } else {
    e.x = std::asin(sinX) / kDeg;
    e.y = std::atan2(2 * (x * z + w * y), 1 - 2 * (x * x + y * y)) / kDeg;
    e.z = std::atan2(2 * (x * y + w * z), 1 - 2 * (x * x + z * z)) / kDeg;
  }
  // Maps into [0, 360): -30 becomes 330, and 359.9995 becomes 0, so rounding noise does not read
  // as a full turn.
  auto wrap = [](float a) {
    while (a < 0) a += 360;
    while (a >= 360) a -= 360;
    if (a > 359.999f) a = 0;
    return a;
  };
  return {wrap(e.x), wrap(e.y), wrap(e.z)};
}

Affine Affine::Compose(Vec3 p, const Quat& r, Vec3 s) {
  Affine a;
  Vec3 cx = r.Rotate({s.x, 0, 0});
  Vec3 cy = r.Rotate({0, s.y, 0});
  Vec3 cz = r.Rotate({0, 0, s.z});
  a.m[0][0] = cx.x; a.m[0][1] = cx.y; a.m[0][2] = cx.z;
  a.m[1][0] = cy.x; a.m[1][1] = cy.y; a.m[1][2] = cy.z;
  a.m[2][0] = cz.x; a.m[2][1] = cz.y; a.m[2][2] = cz.z;
  a.t = p;
  return a;
}

Vec3 Affine::ApplyVector(Vec3 v) const {
  return {m[0][0] * v.x + m[1][0] * v.y + m[2][0] * v.z, m[0][1] * v.x + m[1][1] * v.y + m[2][1] * v.z,
          m[0][2] * v.x + m[1][2] * v.y + m[2][2] * v.z};
}

Vec3 Affine::Apply(Vec3 p) const { return ApplyVector(p) + t; }

Affine Affine::operator*(const Affine& o) const {
  Affine r;
  for (int c = 0; c < 3; ++c) {
    Vec3 col = ApplyVector({o.m[c][0], o.m[c][1], o.m[c][2]});
    r.m[c][0] = col.x; r.m[c][1] = col.y; r.m[c][2] = col.z;
  }
  // The product applies o first, so o's offset is moved as a point, while the columns above are
  // directions without translation.
  r.t = Apply(o.t);
  return r;
}

Affine Affine::Inverse() const {
  const float a = m[0][0], b = m[1][0], c = m[2][0];
  const float d = m[0][1], e = m[1][1], f = m[2][1];
  const float g = m[0][2], h = m[1][2], i = m[2][2];
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Affine r;
  // The determinant of a composed matrix is the product of its scales: a uniform 0.00005 gives
  // 1.25e-13 and lands here.
  if (std::fabs(det) < 1e-12f) {
    // A zero scale has no inverse; give back translation-only so callers stay finite.
    r.t = -t;
    return r;
  }
  float inv = 1.0f / det;
  float n[3][3] = {{(e * i - f * h) * inv, (c * h - b * i) * inv, (b * f - c * e) * inv},
                   {(f * g - d * i) * inv, (a * i - c * g) * inv, (c * d - a * f) * inv},
                   {(d * h - e * g) * inv, (b * g - a * h) * inv, (a * e - b * d) * inv}};
  // n is row-major [row][col]; store column-major.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) r.m[col][row] = n[row][col];
  // Solving p' = Mp + t for p gives this offset; it uses the inverted columns, so they must be
  // filled first.
  r.t = -r.ApplyVector(t);
  return r;
}

void Affine::Decompose(Vec3& position, Quat& rotation, Vec3& scale) const {
  position = t;
  Vec3 cx{m[0][0], m[0][1], m[0][2]};
  Vec3 cy{m[1][0], m[1][1], m[1][2]};
  Vec3 cz{m[2][0], m[2][1], m[2][2]};
  scale = {cx.Length(), cy.Length(), cz.Length()};
  float det = cx.x * (cy.y * cz.z - cz.y * cy.z) - cy.x * (cx.y * cz.z - cz.y * cx.z) + cz.x * (cx.y * cy.z - cy.y * cx.z);
  // A mirror cannot be a rotation, so x takes the sign: scale (1, -2, 1) comes back as (-1, 2, 1)
  // with a half turn about z, the same matrix.
  if (det < 0) {
    scale.x = -scale.x;
    cx = cx * -1.0f;
  }
  if (scale.x != 0) cx = cx * (1.0f / std::fabs(scale.x));
  if (scale.y != 0) cy = cy * (1.0f / scale.y);
  if (scale.z != 0) cz = cz * (1.0f / scale.z);
  // Rotation matrix (columns cx, cy, cz) to quaternion.
  float trace = cx.x + cy.y + cz.z;
  Quat q;
  // Each branch divides by four times the component it takes from the diagonal, so one well away
  // from zero is chosen: a half turn about x has diagonal (1, -1, -1), giving s = 4 and x = 1.
  if (trace > 0) {
    float s = std::sqrt(trace + 1.0f) * 2;
    q.w = 0.25f * s;
    q.x = (cy.z - cz.y) / s;
    q.y = (cz.x - cx.z) / s;
    q.z = (cx.y - cy.x) / s;
  } else if (cx.x > cy.y && cx.x > cz.z) {
    float s = std::sqrt(1.0f + cx.x - cy.y - cz.z) * 2;
    q.w = (cy.z - cz.y) / s;
    q.x = 0.25f * s;
    q.y = (cy.x + cx.y) / s;
    q.z = (cz.x + cx.z) / s;
  } else if (cy.y > cz.z) {
    float s = std::sqrt(1.0f + cy.y - cx.x - cz.z) * 2;
    q.w = (cz.x - cx.z) / s;
    q.x = (cy.x + cx.y) / s;
    q.y = 0.25f * s;
    q.z = (cz.y + cy.z) / s;
  } else {
    float s = std::sqrt(1.0f + cz.z - cx.x - cy.y) * 2;
    q.w = (cx.y - cy.x) / s;
    q.x = (cz.x + cx.z) / s;
    q.y = (cz.y + cy.z) / s;
    q.z = 0.25f * s;
  }
  rotation = q;
}

}  // namespace engine
