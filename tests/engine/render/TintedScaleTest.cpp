// A picture drawn with a tint must look the same however the painter gets
// there: tinting the picture first, or (when it is drawn smaller than its
// texels) scaling it first and tinting only the pixels shown. Each case
// draws a patterned picture with a tint, and again a copy of the picture
// with the tint already multiplied in, drawn untinted; every pixel of the
// two frames must agree to within a step of rounding. Many draws of one
// picture in changing tints (particles over their life) must each show
// their own tint.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Painter.h"

using namespace engine;

namespace {

// A soft spot in colour over a clear ground (premultiplied on the way in),
// or an opaque pattern.
std::shared_ptr<Texture> Pattern(int n, bool opaque, Color tint = Color::White()) {
  auto t = std::make_shared<Texture>(n, n, "pattern");
  auto& px = t->MutablePixels();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * n + x) * 4];
      const int dx = x - n / 2, dy = y - n / 2;
      const int d = dx * dx + dy * dy, r = n * n / 4;
      const float c[3] = {static_cast<float>((x * 255) / n) / 255.0f, static_cast<float>((y * 255) / n) / 255.0f,
                          static_cast<float>(((x ^ y) & 31) * 8) / 255.0f};
      const float m[3] = {tint.r, tint.g, tint.b};
      for (int k = 0; k < 3; ++k) p[k] = static_cast<std::uint8_t>(c[k] * m[k] * 255.0f + 0.5f);
      p[3] = opaque ? 255 : static_cast<std::uint8_t>(d >= r ? 0 : 255 - 255 * d / r);
    }
  return t;
}

void Quad(Vec2 out[4], float x, float y, float w, float h) {
  out[0] = {x, y};
  out[1] = {x + w, y};
  out[2] = {x + w, y + h};
  out[3] = {x, y + h};
}

const float kWhole[4] = {0, 0, 1, 1};

struct Case {
  const char* name;
  bool opaque;
  float size;  // drawn size of a 64-texel picture
  Color tint;
};

const Case kCases[] = {
    {"a spot drawn at a quarter, orange", false, 16, {1, 0.6f, 0.25f, 1}},
    {"a spot drawn at a quarter, orange, half alpha", false, 16, {1, 0.6f, 0.25f, 0.5f}},
    {"a spot drawn at 40 pixels, blue", false, 40, {0.2f, 0.4f, 1, 1}},
    {"a spot drawn larger than it is, green", false, 100, {0.3f, 1, 0.5f, 1}},
    {"an opaque picture drawn at a quarter, dark", true, 16, {0.5f, 0.5f, 0.5f, 1}},
    {"an opaque picture drawn at a quarter, red, faded", true, 16, {1, 0.2f, 0.2f, 0.7f}},
};

TEST(render_TintedScale, ATintLooksTheSameWhicheverWayItIsApplied) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Painter tinted(128, 128), ready(128, 128);
    auto picture = Pattern(64, c.opaque);
    auto premade = Pattern(64, c.opaque, c.tint);
    Vec2 q[4];
    Quad(q, 10.5f, 7.25f, c.size, c.size);
    for (Painter* p : {&tinted, &ready}) p->Clear({0.1f, 0.2f, 0.3f, 1});
    tinted.DrawQuad(picture.get(), q, kWhole, c.tint);
    ready.DrawQuad(premade.get(), q, kWhole, {1, 1, 1, c.tint.a});
    std::vector<std::uint8_t> a, b;
    ASSERT_TRUE(tinted.ReadPixels(a));
    ASSERT_TRUE(ready.ReadPixels(b));
    ASSERT_EQ(a.size(), b.size());
    int worst = 0, where = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      const int d = std::abs(int{a[i]} - int{b[i]});
      if (d > worst) worst = d, where = static_cast<int>(i);
    }
    EXPECT_LE(worst, 2) << "pixel " << where / 4 << " channel " << where % 4 << " differs by " << worst;
  }
}

TEST(render_TintedScale, EachOfManySmallDrawsInItsOwnTintShowsThatTint) {
  Painter p(160, 32);
  p.Clear({0, 0, 0, 1});
  auto picture = Pattern(64, true);
  // Ten draws of one picture, each darker than the last, side by side.
  for (int i = 0; i < 10; ++i) {
    Vec2 q[4];
    Quad(q, static_cast<float>(i * 16), 0, 16, 16);
    const float k = 1.0f - 0.09f * static_cast<float>(i);
    p.DrawQuad(picture.get(), q, kWhole, {k, k, k, 1});
  }
  float last = 2;
  for (int i = 0; i < 10; ++i) {
    const Color c = p.ReadPixel(i * 16 + 12, 12);
    EXPECT_LT(c.r + c.g + c.b, last) << "draw " << i << " is not darker than the one before";
    last = c.r + c.g + c.b;
  }
}

}  // namespace
