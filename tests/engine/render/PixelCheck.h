#pragma once
#include <gtest/gtest.h>

#include "engine/core/Format.h"
#include "engine/render/Painter.h"

namespace rendertest {

// One pixel of the painter's current target against an expected colour
// (a few steps of 8-bit rounding allowed).
inline void ExpectPixel(engine::Painter& p, int x, int y, engine::Color want, const char* what, float tol = 0.025f) {
  engine::Color got = p.ReadPixel(x, y);
  bool ok = std::fabs(got.r - want.r) <= tol && std::fabs(got.g - want.g) <= tol && std::fabs(got.b - want.b) <= tol &&
            std::fabs(got.a - want.a) <= tol;
  EXPECT_TRUE(ok) << what << " at (" << x << ", " << y << "): got " << got.r << " " << got.g << " " << got.b << " "
                  << got.a << ", want " << want.r << " " << want.g << " " << want.b << " " << want.a;
}

}  // namespace rendertest
