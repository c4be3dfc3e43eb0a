/*
 * Runs colour passes in place over small RGBA byte buffers and compares the resulting bytes with
 * worked-out values. A Material carries a shader name and float properties, and PostEffects::Apply
 * uses that name to find the pass, returning false when there is none. The matrix test goes
 * without materials and compares ApplyColorMatrix on a long run with the same function called
 * pixel by pixel. Alpha is the last of the four bytes of a pixel, which is why the loops step by
 * 4.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/render/PostEffect.h"

using namespace engine;

namespace {

struct MixCase {
  const char* what;
  float gray, brown, amount;  // amount < 0: not set
  std::uint8_t in[3];
  std::uint8_t want[3];
};

TEST(render_PostEffect, ColorMixTable) {
  // Half gray of red: the luminance is 0.299 * 255 = 76, so red becomes (255 + 76) / 2 = 166 and
  // the other channels 76 / 2 = 38.
  const MixCase cases[] = {
      {"nothing set leaves colours alone", 0, 0, -1, {200, 40, 10}, {200, 40, 10}},
      {"gray of red is its luminance", 1, 0, -1, {255, 0, 0}, {76, 76, 76}},
      {"gray of white stays white", 1, 0, -1, {255, 255, 255}, {255, 255, 255}},
      {"gray of green", 1, 0, -1, {0, 255, 0}, {150, 150, 150}},
      {"half gray", 1, 0, 0.5f, {255, 0, 0}, {166, 38, 38}},
      {"amount 0 turns it off", 1, 0, 0, {255, 0, 0}, {255, 0, 0}},
      {"brown of white is a warm light tone", 0, 1, -1, {255, 255, 255}, {255, 230, 166}},
      {"brown of mid grey", 0, 1, -1, {128, 128, 128}, {143, 115, 83}},
      {"brown of black stays black", 0, 1, -1, {0, 0, 0}, {0, 0, 0}},
  };
  for (const MixCase& c : cases) {
    Material m("ColorMix");
    // A zero is left unset instead of written, so the cases also cover what the pass does when a
    // property is absent.
    if (c.gray) m.SetFloat("_Gray", c.gray);
    if (c.brown) m.SetFloat("_Brown", c.brown);
    if (c.amount >= 0) m.SetFloat("_Amount", c.amount);
    std::uint8_t px[4] = {c.in[0], c.in[1], c.in[2], 77};
    ASSERT_TRUE(PostEffects::Apply(m, px, 1, 1));
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(px[k], c.want[k], 2) << c.what << " channel " << k;
    EXPECT_EQ(px[3], 77) << c.what << ": alpha untouched";
  }
}

TEST(render_PostEffect, RunsOverEveryPixel) {
  Material m("ColorMix");
  m.SetFloat("_Gray", 1);
  std::vector<std::uint8_t> px(3 * 2 * 4, 0);
  for (std::size_t i = 0; i < px.size(); i += 4) px[i] = 255;  // all red
  PostEffects::Apply(m, px.data(), 3, 2);
  for (std::size_t i = 0; i < px.size(); i += 4) EXPECT_NEAR(px[i + 1], 76, 1) << "pixel " << i / 4;
}

TEST(render_PostEffect, AColourMatrixOverManyPixelsGivesEachPixelWhatItGivesAlone) {
  // Long runs are worked several pixels at a time; each pixel must still
  // come out as the one-pixel run (the plain loop) gives, clamps included.
  const float gray[3][3] = {{0.299f, 0.587f, 0.114f}, {0.299f, 0.587f, 0.114f}, {0.299f, 0.587f, 0.114f}};
  const float brown[3][3] = {{0.37f, 0.72f, 0.14f}, {0.27f, 0.53f, 0.10f}, {0.19f, 0.38f, 0.07f}};
  // Leaves the byte range both ways: the first row reaches 1.8 * 255 = 459 at most and -0.4 * 255
  // = -102 at least.
  const float wild[3][3] = {{1.6f, -0.4f, 0.2f}, {-0.7f, 2.1f, 0.0f}, {0.5f, 0.5f, -1.2f}};
  for (const auto* m : {&gray, &brown, &wild}) {
    std::vector<std::uint8_t> px(std::size_t{1000} * 4);
    // The i / 7 * 31 term keeps the bytes from repeating every 256, which i * 97 alone would do.
    for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>((i * 97 + i / 7 * 31) & 255);
    std::vector<std::uint8_t> one = px;
    ApplyColorMatrix(px.data(), 25, 40, *m);
    for (std::size_t i = 0; i < one.size(); i += 4) ApplyColorMatrix(&one[i], 1, 1, *m);
    ASSERT_EQ(px, one);
  }
}

TEST(render_PostEffect, UnknownShaderIsLoggedAndSkipped) {
  Material m("NoSuchPass", "odd");
  std::uint8_t px[4] = {1, 2, 3, 4};
  int before = Log::Count(LogLevel::Warning);
  EXPECT_FALSE(PostEffects::Apply(m, px, 1, 1));
  EXPECT_FALSE(PostEffects::Apply(m, px, 1, 1));
  // Two failed calls add one warning, since a missing shader name is reported once.
  EXPECT_EQ(Log::Count(LogLevel::Warning), before + 1);
  EXPECT_EQ(px[0], 1);
}

TEST(render_PostEffect, RegisteredPassesAreFoundByShaderName) {
  PostEffects::Register("Invert", [](std::uint8_t* px, int w, int h, const Material&) {
    for (int i = 0; i < w * h * 4; i += 4)
      for (int k = 0; k < 3; ++k) px[i + k] = static_cast<std::uint8_t>(255 - px[i + k]);
  });
  Material m("Invert");
  std::uint8_t px[4] = {0, 100, 255, 255};
  EXPECT_TRUE(PostEffects::Apply(m, px, 1, 1));
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 155);
  EXPECT_EQ(px[2], 0);
}

}  // namespace
