// The frame is composed in bands of rows, on several threads: every pixel
// must come out exactly as composing the frame in one piece gives, whatever
// the bands, for each kind of draw the painter has (plain colours, opaque
// and translucent pictures one to one, scaled and turned ones, tinted ones,
// text coverage, faded ones, the scaled copy of a still picture) and for
// passes over the frame, both those run band by band and those that must
// see the whole frame. Band edges cut through every scaled picture here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/PostEffect.h"

using namespace engine;

namespace {

const float kWhole[4] = {0, 0, 1, 1};

std::shared_ptr<Texture> Pattern(int w, int h, std::uint8_t alpha, int seed) {
  auto t = std::make_shared<Texture>(w, h, "pattern");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = static_cast<std::uint8_t>(x * 255 / w + seed);
      p[1] = static_cast<std::uint8_t>(y * 255 / h);
      p[2] = static_cast<std::uint8_t>(((x ^ y) & 31) * 8 + seed);
      p[3] = alpha == 0 ? static_cast<std::uint8_t>((x * 7 + y * 13) & 255) : alpha;
    }
  return t;
}

// White where it shows, coverage in alpha (as a text run is).
std::shared_ptr<Texture> Coverage(int w, int h) {
  auto t = std::make_shared<Texture>(w, h, "coverage");
  auto& px = t->MutablePixels();
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<std::uint8_t>((x * 37 + y * 11) & 255);
    }
  return t;
}

void Quad(Painter& p, const Texture* t, Vec2 a, Vec2 b, Vec2 c, Vec2 d, Color tint) {
  const Vec2 q[4] = {a, b, c, d};
  p.DrawQuad(t, q, kWhole, tint);
}

void Rect(Painter& p, const Texture* t, float x, float y, float w, float h, Color tint) {
  Quad(p, t, {x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, tint);
}

struct Scene {
  std::shared_ptr<Texture> ground = Pattern(160, 90, 255, 0);
  std::shared_ptr<Texture> rain = Pattern(160, 90, 40, 30);
  std::shared_ptr<Texture> figure = Pattern(50, 80, 0, 60);
  std::shared_ptr<Texture> spot = Pattern(64, 64, 0, 90);
  std::shared_ptr<Texture> text = Coverage(40, 12);

  // One frame; `shift` slides the moving parts by fractions of a pixel.
  void Draw(Painter& p, float shift, bool pass) const {
    p.BeginFrame();
    p.Clear({0.1f, 0.2f, 0.3f, 1});
    // Zoomed past the frame, sliding: scaled bilinearly each frame.
    Rect(p, ground.get(), -37.3f + shift, -21.6f, 300.7f, 170.2f, Color::White());
    // A still scaled picture: the painter scales it once into a copy.
    Rect(p, rain.get(), 3.25f, 5.5f, 231.5f, 129.75f, Color::White());
    // Translucent, scaled and tinted; mirrored; turned (clipped row by row).
    Rect(p, figure.get(), 40.4f + shift, 10.2f, 75.3f, 120.6f, {0.8f, 0.6f, 0.9f, 1});
    Rect(p, figure.get(), 180.6f, 140.2f - shift, -62.5f, -100.1f, {1, 1, 1, 0.5f});
    Quad(p, spot.get(), {120, 20 + shift}, {190, 45}, {165, 115}, {95, 90 + shift}, {1, 0.7f, 0.4f, 0.8f});
    // Drawn much smaller than its texels with a tint: scaled, then tinted.
    for (int i = 0; i < 12; ++i)
      Rect(p, spot.get(), 10.0f + 17.3f * static_cast<float>(i), 60.0f + 7.1f * static_cast<float>(i) + shift, 9.5f,
           9.5f, {1, 0.1f * static_cast<float>(i), 0.3f, 0.9f - 0.05f * static_cast<float>(i)});
    // One to one, opaque and translucent, and a text run.
    Rect(p, ground.get(), 200, 2, 160, 90, Color::White());
    Rect(p, text.get(), 20, 130.0f, 40, 12, {0.9f, 0.8f, 0.1f, 1});
    Rect(p, text.get(), 150.5f, 100.25f, 81.0f, 25.0f, {0.2f, 0.9f, 0.4f, 0.7f});
    // Plain colours, opaque and not.
    Rect(p, nullptr, 5, 140, 30, 7, {1, 0, 0, 1});
    Rect(p, nullptr, 100, 0, 30, 150, {0, 1, 0, 0.3f});
    if (pass) {
      // Gray over everything drawn so far; then more drawing on top.
      const float gray[3][3] = {{0.299f, 0.587f, 0.114f}, {0.299f, 0.587f, 0.114f}, {0.299f, 0.587f, 0.114f}};
      p.QueuePass([gray](std::uint8_t* px, int w, int h) { ApplyColorMatrix(px, w, h, gray); }, 1, true);
      Rect(p, figure.get(), 150.3f, 30.7f, 45.5f, 70.2f, {1, 1, 1, 0.9f});
      // A pass that moves rows must see the whole frame at once.
      p.QueuePass(
          [](std::uint8_t* px, int w, int h) {
            const std::size_t row = static_cast<std::size_t>(w) * 4;
            for (int y = h - 1; y > 0; --y)
              for (std::size_t i = 0; i < row; ++i) px[y * row + i] = px[(y - 1) * row + i] / 2 + px[y * row + i] / 2;
          },
          2, false);
      Rect(p, nullptr, 60, 70, 20, 20, {0, 0, 1, 0.6f});
    }
  }
};

// Where two frames first differ, or "" when they do not.
std::string FirstDifference(const std::uint8_t* a, const std::uint8_t* b, int w, int h) {
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < 4; ++k) {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 4 + k;
        if (a[i] != b[i])
          return "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") channel " + std::to_string(k) + ": " +
                 std::to_string(a[i]) + " in one piece, " + std::to_string(b[i]) + " in bands";
      }
  return "";
}

TEST(render_BandedCompose, EveryBandingGivesTheFrameComposedInOnePiece) {
  constexpr int kW = 240, kH = 150;
  const Scene scene;
  // Even bands, uneven ones (150 rows in 7), one row each, and the default.
  for (int bands : {2, 7, 150, 0}) {
    for (bool pass : {false, true}) {
      SCOPED_TRACE(std::to_string(bands) + " bands" + (pass ? ", with passes" : ""));
      Painter whole(kW, kH), banded(kW, kH);
      whole.SetComposeBands(1);
      banded.SetComposeBands(bands);
      // Several frames: the still picture's scaled copy comes in the second.
      for (int frame = 0; frame < 4; ++frame) {
        const float shift = 0.37f * static_cast<float>(frame);
        scene.Draw(whole, shift, pass);
        scene.Draw(banded, shift, pass);
        ASSERT_TRUE(whole.Compose(true));
        ASSERT_TRUE(banded.Compose(true));
        ASSERT_EQ(FirstDifference(whole.FramePixels(), banded.FramePixels(), kW, kH), "") << "frame " << frame;
      }
    }
  }
}

TEST(render_BandedCompose, AFrameTheSizeOfTheStageComposesTheSameInBands) {
  // The default banding of a full-size frame (threads, where the machine
  // has cores for them), run many times over: the same pixels every time.
  constexpr int kW = 1280, kH = 720;
  Painter whole(kW, kH), banded(kW, kH);
  whole.SetComposeBands(1);
  auto ground = Pattern(640, 360, 255, 5);
  auto spot = Pattern(64, 64, 0, 90);
  auto draw = [&](Painter& p, float shift) {
    p.BeginFrame();
    Rect(p, ground.get(), -301.3f + shift, -170.6f, 1882.5f, 1059.1f, Color::White());
    for (int i = 0; i < 200; ++i)
      Rect(p, spot.get(), static_cast<float>((i * 97) % 1270), static_cast<float>((i * 61) % 715) + shift, 11.5f, 11.5f,
           {1, 0.8f, 0.5f, static_cast<float>(i % 10) / 10.0f + 0.05f});
    const float gray[3][3] = {{0.299f, 0.587f, 0.114f}, {0.299f, 0.587f, 0.114f}, {0.299f, 0.587f, 0.114f}};
    p.QueuePass([gray](std::uint8_t* px, int w, int h) { ApplyColorMatrix(px, w, h, gray); }, 1, true);
  };
  for (int frame = 0; frame < 6; ++frame) {
    const float shift = 0.29f * static_cast<float>(frame);
    draw(whole, shift);
    draw(banded, shift);
    ASSERT_TRUE(whole.Compose(true));
    ASSERT_TRUE(banded.Compose(true));
    ASSERT_EQ(FirstDifference(whole.FramePixels(), banded.FramePixels(), kW, kH), "") << "frame " << frame;
  }
}

}  // namespace
