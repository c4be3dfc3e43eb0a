#pragma once
// Movies made in the test with our own encoder: flat pictures of distinct
// colours, so the colour at a pixel tells which picture is shown, and an
// optional sine tone.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/movie/MovieEncoder.h"
#include "engine/movie/MoviePlayer.h"

namespace movietest {

struct Rgb {
  int r, g, b;
};

// Far enough apart that chroma subsampling and quantising cannot mix them up.
inline constexpr std::array<Rgb, 10> kPalette = {{
    {220, 30, 30},
    {30, 200, 60},
    {40, 60, 220},
    {230, 220, 40},
    {210, 40, 200},
    {40, 210, 210},
    {240, 240, 240},
    {20, 20, 20},
    {240, 140, 30},
    {120, 120, 120},
}};

struct MovieSpec {
  int width = 64;
  int height = 48;
  int fps = 10;
  int pictures = 10;
  float toneAmplitude = 0.5f;  // 0: a silent track
  double toneHz = 440;
  double silentLead = 0;  // seconds of silence before the tone starts
  bool audio = true;
};

inline std::vector<std::uint8_t> Picture(int width, int height, Rgb c) {
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < px.size(); i += 4) {
    px[i] = static_cast<std::uint8_t>(c.r);
    px[i + 1] = static_cast<std::uint8_t>(c.g);
    px[i + 2] = static_cast<std::uint8_t>(c.b);
    px[i + 3] = 255;
  }
  return px;
}

// Picture k has colour kPalette[k % size]; the audio covers the pictures' length.
inline std::vector<std::uint8_t> MakeMovie(const MovieSpec& shape) {
  engine::MovieEncoderSettings s;
  s.width = shape.width;
  s.height = shape.height;
  s.framesPerSecond = shape.fps;
  s.videoQuality = 2;
  s.audioRate = shape.audio ? 48000 : 0;
  engine::MovieEncoder enc;
  EXPECT_TRUE(enc.Open(s));
  const int perPicture = 48000 / shape.fps;
  std::vector<float> tone(static_cast<std::size_t>(perPicture) * 2);
  for (int k = 0; k < shape.pictures; ++k) {
    EXPECT_TRUE(enc.AddFrame(Picture(shape.width, shape.height, kPalette[k % kPalette.size()])));
    if (!shape.audio) continue;
    for (int i = 0; i < perPicture; ++i) {
      const double t = static_cast<double>(k * perPicture + i) / 48000;
      const float v = t < shape.silentLead
                          ? 0.0f
                          : static_cast<float>(shape.toneAmplitude * std::sin(2 * M_PI * shape.toneHz * t));
      tone[2 * i] = tone[2 * i + 1] = v;
    }
    EXPECT_TRUE(enc.AddAudio(tone));
  }
  auto bytes = enc.Finish();
  EXPECT_TRUE(bytes.has_value());
  return bytes.value_or(std::vector<std::uint8_t>{});
}

inline Rgb PixelAt(const engine::Texture& t, int x, int y) {
  const auto& p = t.Pixels();
  const std::size_t i = (static_cast<std::size_t>(y) * t.Width() + x) * 4;
  return {p[i], p[i + 1], p[i + 2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline std::string Text(Rgb c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

// Which palette colour a pixel shows, or -1 when it is none of them.
inline int PaletteIndex(Rgb c) {
  for (std::size_t i = 0; i < kPalette.size(); ++i)
    if (Near(c, kPalette[i])) return static_cast<int>(i);
  return -1;
}

inline std::vector<std::uint8_t> RandomBytes(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::vector<std::uint8_t> out(n);
  for (auto& b : out) b = static_cast<std::uint8_t>(rng());
  return out;
}

// A runtime on the fixed-step clock (30 frames a second) with one player.
class MovieTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  engine::GameObject* root = engine::GameObject::Create("MovieRoot");
  engine::MoviePlayer* player = root->AddComponent<engine::MoviePlayer>();

  void Frame(int n = 1) { rt->RunFrames(n); }

  int ShownPicture() const {
    const engine::Texture& t = *player->Target();
    if (t.Width() == 0) return -1;
    const int centre = PaletteIndex(PixelAt(t, t.Width() / 2, t.Height() / 2));
    const int corner = PaletteIndex(PixelAt(t, 1, t.Height() - 2));
    return centre == corner ? centre : -2;
  }
};

}  // namespace movietest

namespace engine {
inline void PrintTo(MovieStatus s, std::ostream* os) { *os << "MovieStatus " << static_cast<int>(s); }
}  // namespace engine
