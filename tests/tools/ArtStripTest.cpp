// The packer's shapes for people and strips (strokes, smooth outlines,
// gradient fills, offset groups) and the shaped tones for speech, bells and
// weather: each lands where, and sounds how, its description says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/packer/ArtPainter.h"
#include "tools/packer/ToneSynth.h"

namespace packertest {
namespace {

using nlohmann::json;

engine::Texture Paint(const char* layers, int w = 32, int h = 32) {
  json art = {{"width", w}, {"height", h}, {"layers", json::parse(layers)}};
  auto t = avgpack::PaintArt(art, "test");
  EXPECT_TRUE(t) << layers;
  return t ? std::move(*t) : engine::Texture(1, 1);
}

float Alpha(const engine::Texture& t, int x, int y) { return t.GetPixel(x, y).a; }

TEST(ArtStripTest, NewShapesCoverTheirPixels) {
  struct Probe {
    int x, y;
    bool covered;
  };
  struct Case {
    const char* layers;
    std::vector<Probe> probes;
  };
  const Case cases[] = {
      // A stroke along a polyline: on the line, beside it, past its end.
      {R"([{"shape": "stroke", "points": [[2, 16], [16, 16], [16, 30]], "width": 4, "color": "#FFFFFF"}])",
       {{8, 16, true}, {16, 24, true}, {8, 22, false}, {24, 16, false}}},
      // A smooth stroke bends through its middle point, not to a corner.
      {R"([{"shape": "stroke", "points": [[2, 24], [16, 4], [30, 24]], "smooth": true, "width": 3, "color": "#FFFFFF"}])",
       {{16, 5, true}, {16, 24, false}}},
      // A smooth polygon runs a round curve through its corners: the edges
      // bow out between them, the far corner stays clear.
      {R"([{"shape": "polygon", "points": [[4, 4], [28, 4], [28, 28], [4, 28]], "smooth": true, "color": "#FFFFFF"}])",
       {{16, 16, true}, {16, 2, true}, {2, 16, true}, {1, 1, false}}},
      {R"([{"shape": "polygon", "points": [[4, 4], [28, 4], [28, 28], [4, 28]], "color": "#FFFFFF"}])",
       {{16, 16, true}, {16, 2, false}, {2, 16, false}}},
      // A group shifts its layers: the same circle drawn in the second cell.
      {R"([{"shape": "group", "offset": [16, 0], "layers": [{"shape": "circle", "center": [8, 8], "radius": 4, "color": "#FFFFFF"}]}])",
       {{24, 8, true}, {8, 8, false}}},
      // Groups nest, their offsets adding up.
      {R"([{"shape": "group", "offset": [8, 0], "layers": [{"shape": "group", "offset": [0, 16],
           "layers": [{"shape": "rect", "rect": [0, 0, 4, 4], "color": "#FFFFFF"}]}]}])",
       {{10, 18, true}, {2, 2, false}, {10, 2, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layers);
    engine::Texture t = Paint(c.layers);
    for (const Probe& p : c.probes) EXPECT_EQ(Alpha(t, p.x, p.y) > 0.5f, p.covered) << p.x << "," << p.y;
  }
}

TEST(ArtStripTest, FilledShapesTakeAGradient) {
  // Linear across a rect: dark on the left, light on the right.
  engine::Texture lin = Paint(
      R"([{"shape": "rect", "rect": [0, 0, 32, 32], "gradient": {"from": [0, 0], "to": [32, 0], "colors": ["#000000", "#FFFFFF"]}}])");
  EXPECT_LT(lin.GetPixel(1, 10).r, 0.1f);
  EXPECT_GT(lin.GetPixel(30, 10).r, 0.9f);
  // Radial in a circle: light centre, dark rim, nothing outside.
  engine::Texture rad = Paint(
      R"([{"shape": "circle", "center": [16, 16], "radius": 12, "gradient": {"center": [16, 16], "radius": 12, "colors": ["#FFFFFF", "#000000"]}}])");
  EXPECT_GT(rad.GetPixel(16, 16).r, 0.9f);
  EXPECT_LT(rad.GetPixel(16, 27).r, 0.2f);
  EXPECT_EQ(Alpha(rad, 1, 1), 0.0f);
  // A gradient in a group moves with it.
  engine::Texture moved = Paint(R"([{"shape": "group", "offset": [16, 0], "layers": [{"shape": "rect", "rect": [0, 0, 16, 32],
      "gradient": {"from": [0, 0], "to": [16, 0], "colors": ["#000000", "#FFFFFF"]}}]}])");
  EXPECT_LT(moved.GetPixel(17, 5).r, 0.15f);
  EXPECT_GT(moved.GetPixel(30, 5).r, 0.85f);
}

TEST(ArtStripTest, StripFramesDrawnByOneDescriptionMatch) {
  // Three frames side by side, the same eye in each: the cells' pixels agree.
  std::string eye = R"({"shape": "ellipse", "center": [10, 8], "radii": [6, 4], "color": "#202020"})";
  std::string layers = "[";
  for (int i = 0; i < 3; ++i)
    layers += std::string(i ? "," : "") + R"({"shape": "group", "offset": [)" + std::to_string(i * 24) +
              R"(, 0], "layers": [)" + eye + "]}";
  layers += "]";
  engine::Texture t = Paint(layers.c_str(), 72, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      for (int i = 1; i < 3; ++i) ASSERT_EQ(t.GetPixel(x, y).a, t.GetPixel(x + i * 24, y).a) << x << "," << y;
}

TEST(ArtStripTest, MalformedNewShapesAreRefusedWithALog) {
  const char* cases[] = {
      R"([{"shape": "stroke", "points": [[0, 0]], "width": 2, "color": "#FFFFFF"}])",
      R"([{"shape": "stroke", "points": [[0, 0], [4, 4]], "width": 0, "color": "#FFFFFF"}])",
      R"([{"shape": "stroke", "points": [[0, 0], [4, 4]], "width": 2}])",
      R"([{"shape": "group", "offset": [1], "layers": []}])",
      R"([{"shape": "rect", "rect": [0, 0, 4, 4], "gradient": {"from": [0, 0], "to": [0, 0], "colors": ["#000", "#FFF"]}}])",
      R"([{"shape": "rect", "rect": [0, 0, 4, 4], "gradient": {"center": [0, 0], "radius": 0, "colors": ["#000", "#FFF"]}}])",
      R"([{"shape": "rect", "rect": [0, 0, 4, 4], "gradient": {"from": [0, 0], "to": [4, 0], "colors": ["#000"]}}])",
      R"([{"shape": "rect", "rect": [0, 0, 4, 4], "gradient": "#FFFFFF"}])",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    int before = engine::Log::Count(engine::LogLevel::Error);
    json art = {{"width", 8}, {"height", 8}, {"layers", json::parse(c)}};
    EXPECT_FALSE(avgpack::PaintArt(art, "test"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), before + 1);
  }
  // Groups nested without end are refused, not followed until the stack runs out.
  json deep = {{"shape", "rect"}, {"rect", {0, 0, 1, 1}}, {"color", "#FFFFFF"}};
  for (int i = 0; i < 40; ++i) deep = {{"shape", "group"}, {"layers", json::array({deep})}};
  EXPECT_FALSE(avgpack::PaintArt({{"width", 4}, {"height", 4}, {"layers", json::array({deep})}}, "deep"));
}

// Peak level of each 10 ms window.
std::vector<float> Envelope(const std::vector<float>& s, int rate) {
  const std::size_t win = static_cast<std::size_t>(rate / 100);
  std::vector<float> out;
  for (std::size_t i = 0; i + win <= s.size(); i += win) {
    float peak = 0;
    for (std::size_t j = i; j < i + win; ++j) peak = std::max(peak, std::abs(s[j]));
    out.push_back(peak);
  }
  return out;
}

TEST(ArtStripTest, VoicedSyllablesHaveGapsBetweenThem) {
  // Three syllables of 0.15 s with 0.1 s gaps: loud, quiet, loud, quiet, loud.
  json tone = json::parse(R"({"rate": 16000, "seconds": 0.75, "volume": 0.8, "notes": [
      {"wave": "voice", "vowel": "a", "frequency": 120, "start": 0.0, "duration": 0.15, "attack": 0.02, "release": 0.03},
      {"wave": "voice", "vowel": "o", "frequency": 130, "to": 110, "start": 0.25, "duration": 0.15},
      {"wave": "voice", "vowel": "i", "frequency": 125, "start": 0.5, "duration": 0.15}]})");
  auto s = avgpack::SynthesizeSamples(tone, "speech");
  ASSERT_TRUE(s);
  std::vector<float> env = Envelope(*s, 16000);
  ASSERT_EQ(env.size(), 75u);
  for (int syllable : {7, 32, 57}) EXPECT_GT(env[syllable], 0.1f) << "window " << syllable;
  for (int gap : {20, 45, 70}) EXPECT_LT(env[gap], 0.01f) << "window " << gap;
  // Each vowel is its own timbre: the same pitch through "a" and "i" differs.
  auto vowel = [](const char* v) {
    json t = {{"rate", 16000}, {"seconds", 0.1}, {"notes", {{{"wave", "voice"}, {"vowel", v}, {"frequency", 150}}}}};
    return *avgpack::SynthesizeSamples(t, "vowel");
  };
  std::vector<float> a = vowel("a"), i = vowel("i");
  double diff = 0;
  for (std::size_t k = 0; k < a.size(); ++k) diff += std::abs(a[k] - i[k]);
  EXPECT_GT(diff / a.size(), 0.01);
}

TEST(ArtStripTest, ShapedTonesDecayFilterAndWobble) {
  auto samples = [](const char* note) {
    json t = json::parse(std::string(R"({"rate": 16000, "seconds": 1, "volume": 1, "fadeOut": 0, "notes": [)") + note + "]}");
    auto s = avgpack::SynthesizeSamples(t, "shape");
    EXPECT_TRUE(s) << note;
    return s ? Envelope(*s, 16000) : std::vector<float>(100, 0.0f);
  };
  // A decay of 0.1 s: loud at once, all but gone after half a second.
  std::vector<float> bell = samples(R"({"wave": "sine", "frequency": 440, "decay": 0.1})");
  EXPECT_GT(bell[1], 0.7f);
  EXPECT_LT(bell[50], 0.02f);
  // A low cut-off tames noise.
  std::vector<float> raw = samples(R"({"wave": "noise", "frequency": 1})");
  std::vector<float> low = samples(R"({"wave": "noise", "frequency": 1, "lowpass": 200})");
  EXPECT_LT(low[50], raw[50] * 0.5f);
  // A full tremolo at 2 Hz: full at each half second, silent between.
  std::vector<float> trem = samples(R"({"wave": "sine", "frequency": 440, "tremolo": [2, 1]})");
  EXPECT_LT(trem[25], 0.05f);
  EXPECT_GT(trem[50], 0.9f);
  for (const char* bad : {R"({"wave": "voice", "vowel": "y"})", R"({"wave": "sine", "decay": -1})",
                          R"({"wave": "sine", "to": 0})", R"({"wave": "sine", "tremolo": 3})"}) {
    json t = json::parse(std::string(R"({"seconds": 0.1, "notes": [)") + bad + "]}");
    EXPECT_FALSE(avgpack::SynthesizeSamples(t, "bad")) << bad;
  }
}

}  // namespace
}  // namespace packertest
