// Generated art: each shape lands where its description puts it.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tools/packer/ArtPainter.h"
#include "tools/packer/ToneSynth.h"

namespace packertest {
namespace {

using nlohmann::json;

// Feeds small JSON descriptions to the art painter and the tone synthesizer and checks the results
// against values worked out by hand. For pictures, each layer is painted alone on a 32 x 32 canvas
// and a few pixels are sampled inside and outside the shape. Bad descriptions must give an empty
// result, and for art also exactly one logged error. The tone test reads the WAV bytes directly,
// so no decoder is needed.
struct Probe {
  int x, y;
  float r, g, b, a;
};

// The tolerance of 0.02 is about five steps of 255, enough for 8-bit rounding. The coordinates go
// into each message because one layer has several probes.
void ExpectAt(const engine::Texture& t, const Probe& p) {
  engine::Color c = t.GetPixel(p.x, p.y);
  EXPECT_NEAR(c.r, p.r, 0.02) << p.x << "," << p.y;
  EXPECT_NEAR(c.g, p.g, 0.02) << p.x << "," << p.y;
  EXPECT_NEAR(c.b, p.b, 0.02) << p.x << "," << p.y;
  EXPECT_NEAR(c.a, p.a, 0.02) << p.x << "," << p.y;
}

TEST(ArtTest, ShapesCoverTheirPixels) {
  struct Case {
    const char* layer;
    std::vector<Probe> probes;
  };
  // Gradients are sampled at pixel centres: on a 32-pixel ramp, x = 16 gives 16.5 / 32. Three
  // colours split the ramp into two halves of 16, so y = 31 lies 15.5 / 16 of the way from green
  // to blue. The ring's probes sit about 10.5 and 9.5 from its centre, so the 2-wide stroke must
  // reach to both sides of radius 10.
  const Case cases[] = {
      {R"({"shape": "rect", "rect": [4, 4, 8, 8], "color": "#FF0000"})",
       {{5, 5, 1, 0, 0, 1}, {11, 11, 1, 0, 0, 1}, {3, 5, 0, 0, 0, 0}, {12, 5, 0, 0, 0, 0}}},
      {R"({"shape": "rect", "rect": [0, 0, 20, 20], "radius": 8, "color": "#00FF00"})",
       {{0, 0, 0, 0, 0, 0}, {10, 10, 0, 1, 0, 1}, {10, 0, 0, 1, 0, 1}}},
      {R"({"shape": "circle", "center": [16, 16], "radius": 6, "color": "#0000FF80"})",
       {{16, 16, 0, 0, 1, 128 / 255.f}, {16, 8, 0, 0, 0, 0}, {24, 16, 0, 0, 0, 0}}},
      {R"({"shape": "ellipse", "center": [16, 16], "radii": [12, 3], "color": "#FFFFFF"})",
       {{6, 16, 1, 1, 1, 1}, {16, 11, 0, 0, 0, 0}}},
      {R"({"shape": "ring", "center": [16, 16], "radius": 10, "width": 2, "color": "#FFFFFF"})",
       {{16, 16, 0, 0, 0, 0}, {26, 16, 1, 1, 1, 1}, {16, 6, 1, 1, 1, 1}}},
      {R"({"shape": "polygon", "points": [[0, 0], [32, 0], [0, 32]], "color": "#FFFF00"})",
       {{2, 2, 1, 1, 0, 1}, {30, 30, 0, 0, 0, 0}}},
      {R"({"shape": "line", "from": [0, 16], "to": [32, 16], "width": 4, "color": "#FF00FF"})",
       {{10, 16, 1, 0, 1, 1}, {10, 10, 0, 0, 0, 0}}},
      {R"({"shape": "linear", "from": [0, 0], "to": [32, 0], "colors": ["#000000", "#FFFFFF"]})",
       {{0, 5, 0.5f / 32, 0.5f / 32, 0.5f / 32, 1}, {16, 5, 16.5f / 32, 16.5f / 32, 16.5f / 32, 1}}},
      {R"({"shape": "linear", "from": [0, 0], "to": [0, 32], "rect": [0, 0, 8, 32], "colors": ["#FF0000", "#00FF00", "#0000FF"]})",
       {{2, 0, 1 - 0.5f / 16, 0.5f / 16, 0, 1}, {2, 31, 0, 0.5f / 16, 1 - 0.5f / 16, 1}, {20, 5, 0, 0, 0, 0}}},
      {R"({"shape": "radial", "center": [16, 16], "radius": 16, "colors": ["#FFFFFFFF", "#FFFFFF00"]})",
       {{16, 16, 1, 1, 1, 0.97f}, {31, 31, 0, 0, 0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layer);
    // No background is given, so probes outside a shape expect fully transparent black.
    json art = {{"width", 32}, {"height", 32}, {"layers", json::array({json::parse(c.layer)})}};
    auto t = avgpack::PaintArt(art, "test");
    ASSERT_TRUE(t);
    for (const Probe& p : c.probes) ExpectAt(*t, p);
  }
}

TEST(ArtTest, LayersBlendOverTheBackground) {
  json art = json::parse(R"({"width": 4, "height": 4, "background": "#000000FF",
    "layers": [{"shape": "rect", "rect": [0, 0, 4, 4], "color": "#FFFFFF80"}]})");
  auto t = avgpack::PaintArt(art, "test");
  ASSERT_TRUE(t);
  // White at alpha 128 / 255 over opaque black gives 128 / 255 in each colour channel, while the
  // alpha stays 1.
  ExpectAt(*t, {1, 1, 128 / 255.f, 128 / 255.f, 128 / 255.f, 1});
}

TEST(ArtTest, MalformedArtIsRefusedWithALog) {
  // Each string is valid JSON, so parsing succeeds and the refusal has to come from PaintArt
  // itself. The last one has an array where an object is expected.
  const char* cases[] = {
      R"({"width": 0, "height": 4})",
      R"({"width": 4})",
      R"({"width": 4, "height": 4, "layers": [{"shape": "circle", "center": [1, 1]}]})",
      R"({"width": 4, "height": 4, "layers": [{"shape": "circle", "center": [1, 1], "radius": -2, "color": "#FFF"}]})",
      R"({"width": 4, "height": 4, "layers": [{"shape": "polygon", "points": [[0, 0], [1, 1]], "color": "#FFFFFF"}]})",
      R"({"width": 4, "height": 4, "layers": [{"shape": "linear", "from": [0, 0], "to": [0, 0], "colors": ["#FFFFFF", "#000000"]}]})",
      R"({"width": 4, "height": 4, "layers": [{"shape": "linear", "from": [0, 0], "to": [0, 4], "colors": ["#FFFFFF"]}]})",
      R"({"width": 4, "height": 4, "layers": [{"shape": "rect", "color": "red"}]})",
      R"({"width": 4, "height": 4, "layers": [{"color": "#FFFFFF"}]})",
      R"([4, 4])",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    // The count runs on through the loop, so each case is measured from its own start.
    int before = engine::Log::Count(engine::LogLevel::Error);
    EXPECT_FALSE(avgpack::PaintArt(json::parse(c), "test"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), before + 1);
  }
}

TEST(ToneTest, WavHasTheAskedLengthAndFormat) {
  auto wav = avgpack::SynthesizeWav(json::parse(R"({"rate": 16000, "seconds": 0.5, "notes": [{"frequency": 500}]})"), "t");
  ASSERT_TRUE(wav);
  ASSERT_EQ(wav->size(), 44u + 16000);  // 8000 frames of 16-bit mono
  // A RIFF header has its tag at byte 0, a four-byte size, then the form type at byte 8.
  EXPECT_EQ(std::string(wav->begin(), wav->begin() + 4), "RIFF");
  EXPECT_EQ(std::string(wav->begin() + 8, wav->begin() + 12), "WAVE");
  int peak = 0;
  // Samples start after the 44 header bytes, low byte first. The cast to 16 bits brings back the
  // sign: bytes 00 C0 make 49152, which becomes -16384 and counts as a peak of 16384.
  for (std::size_t i = 44; i + 1 < wav->size(); i += 2)
    peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>((*wav)[i] | ((*wav)[i + 1] << 8)))));
  // Half of 32767 is about 16383. The lower bound leaves room for samples that miss the crest, the
  // upper one catches a tone at full volume.
  EXPECT_GT(peak, 10000);  // volume 0.5 of full scale
  EXPECT_LT(peak, 17000);
  // A zero length, a rate of 10 and an unknown wave name must each be refused.
  for (const char* bad : {R"({"seconds": 0})", R"({"seconds": 1, "rate": 10})", R"({"seconds": 1, "notes": [{"wave": "organ"}]})"})
    EXPECT_FALSE(avgpack::SynthesizeWav(json::parse(bad), "t")) << bad;
}

}  // namespace
}  // namespace packertest
