/*
 * Runs MovieEncoder through its refusals, its output size and its timing, partly by reading the
 * finished bytes back with MovieDecoder. The working order is Open, then AddFrame and AddAudio in
 * any mix, then Finish, which hands over the file's bytes. Two tests leave the encoding to
 * MakeMovie; the others drive the encoder directly to control the settings or the order of calls.
 */
#include <gtest/gtest.h>

#include <string>

#include "MovieFixture.h"
#include "engine/movie/MovieDecoder.h"

using namespace engine;
using namespace movietest;

namespace {

TEST(MovieEncoderTest, RefusesSettingsOutOfRange) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(MovieEncoderSettings&);
  };
  const Case cases[] = {
      {"odd width", [](MovieEncoderSettings& s) { s.width = 63; }},
      {"zero height", [](MovieEncoderSettings& s) { s.height = 0; }},
      {"huge width", [](MovieEncoderSettings& s) { s.width = 8192; }},
      {"no frame rate", [](MovieEncoderSettings& s) { s.framesPerSecond = 0; }},
      {"quality 0", [](MovieEncoderSettings& s) { s.videoQuality = 0; }},
      {"quality 32", [](MovieEncoderSettings& s) { s.videoQuality = 32; }},
      {"audio rate 22050", [](MovieEncoderSettings& s) { s.audioRate = 22050; }},
      {"three channels", [](MovieEncoderSettings& s) { s.audioChannels = 3; }},
      {"bit rate 8000", [](MovieEncoderSettings& s) { s.audioBitRate = 8000; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh settings for each case leave one field out of range at a time, so a refusal can be
    // pinned on that field.
    MovieEncoderSettings s;
    c.change(s);
    // Without the reset, errors from earlier cases would add up and the exact count of 1 would
    // fail.
    Log::ResetCounts();
    MovieEncoder enc;
    EXPECT_FALSE(enc.Open(s));
    EXPECT_FALSE(enc.IsOpen());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  }
}

TEST(MovieEncoderTest, RefusesMisuse) {
  MovieEncoderSettings s;
  s.width = 32;
  s.height = 32;
  MovieEncoder enc;
  EXPECT_FALSE(enc.AddFrame(Picture(32, 32, kPalette[0]))) << "not open";
  EXPECT_FALSE(enc.Finish()) << "not open";
  ASSERT_TRUE(enc.Open(s));
  EXPECT_FALSE(enc.AddFrame(Picture(16, 32, kPalette[0]))) << "wrong size";
  EXPECT_FALSE(enc.AddAudio(std::vector<float>(3, 0.0f))) << "half a stereo sample";
  // The two refused calls above must leave nothing behind: the wrongly sized picture does not
  // count as one.
  EXPECT_FALSE(enc.Finish()) << "no picture";
  EXPECT_FALSE(enc.IsOpen());

  s.audioRate = 0;
  // The failed Finish closed the encoder, so the same object can be opened again with new
  // settings.
  ASSERT_TRUE(enc.Open(s));
  EXPECT_FALSE(enc.AddAudio(std::vector<float>(2, 0.0f))) << "no audio track";
}

TEST(MovieEncoderTest, SameInputGivesTheSameBytes) {
  MovieSpec shape;
  shape.pictures = 12;
  const auto a = MakeMovie(shape);
  const auto b = MakeMovie(shape);
  // MakeMovie returns empty bytes on failure, and two failures would compare equal.
  ASSERT_FALSE(a.empty());
  EXPECT_EQ(a, b);
}

TEST(MovieEncoderTest, LargerQualityNumbersGiveSmallerFiles) {
  // A smooth picture drifting sideways: every quantiser step shows in the size.
  constexpr int kW = 96, kH = 64;
  std::size_t previous = 0;
  // Quality numbers fall from coarse to fine, so each file must be strictly larger than the one
  // before.
  for (int quality : {31, 9, 3, 2, 1}) {
    SCOPED_TRACE("quality " + std::to_string(quality));
    MovieEncoderSettings s;
    s.width = kW;
    s.height = kH;
    s.videoQuality = quality;
    s.audioRate = 0;
    MovieEncoder enc;
    ASSERT_TRUE(enc.Open(s));
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
    for (int k = 0; k < 6; ++k) {
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
          std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
          // The divisor leaves room for the drift: at x = 95, k = 5 this is 110 * 255 / 114 = 246,
          // so red never wraps.
          p[0] = static_cast<std::uint8_t>((x + 3 * k) * 255 / (kW + 18));
          p[1] = static_cast<std::uint8_t>(y * 255 / kH);
          p[2] = static_cast<std::uint8_t>(((x + k) * y) & 255);
          p[3] = 255;
        }
      ASSERT_TRUE(enc.AddFrame(px));
    }
    const auto bytes = enc.Finish();
    ASSERT_TRUE(bytes);
    EXPECT_GT(bytes->size(), previous);
    previous = bytes->size();
  }
}

TEST(MovieEncoderTest, AudioAndPicturesMayComeInAnyShare) {
  // All pictures first, then the sound in odd pieces, then a partial last frame.
  MovieEncoderSettings s;
  s.width = 32;
  s.height = 32;
  s.framesPerSecond = 20;
  MovieEncoder enc;
  ASSERT_TRUE(enc.Open(s));
  for (int k = 0; k < 20; ++k) ASSERT_TRUE(enc.AddFrame(Picture(32, 32, kPalette[k % 10])));
  EXPECT_EQ(enc.FrameCount(), 20);
  std::vector<float> piece(2 * 777, 0.25f);
  for (int i = 0; i < 61; ++i) ASSERT_TRUE(enc.AddAudio(piece));  // 47397 sample frames
  auto bytes = enc.Finish();
  ASSERT_TRUE(bytes);
  MovieDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)), true, error))
      << error;
  EXPECT_NEAR(decoder.Length(), 1.0, 1e-3);
  ASSERT_TRUE(decoder.Audio());
  // The tolerance accepts 46245 to 48549 sample frames.
  EXPECT_NEAR(static_cast<double>(decoder.Audio()->frames), 47397.0, 1152.0);
}

TEST(MovieEncoderTest, PicturesKeepTheirColours) {
  MovieSpec shape;
  shape.width = 48;
  shape.height = 32;
  shape.fps = 10;
  // One picture per palette colour, so k indexes kPalette without wrapping.
  shape.pictures = static_cast<int>(kPalette.size());
  MovieDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(std::make_shared<const std::vector<std::uint8_t>>(MakeMovie(shape)), false, error))
      << error;
  Texture target;
  for (int k = 0; k < shape.pictures; ++k) {
    SCOPED_TRACE("picture " + std::to_string(k));
    // The 0.1 is one picture's time at 10 fps and must change together with shape.fps.
    ASSERT_TRUE(decoder.ShowAt(k * 0.1, target, error)) << error;
    // First pixel, last pixel and centre of a 48 x 32 picture.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{47, 31}, std::pair{24, 16}}) {
      const Rgb got = PixelAt(target, x, y);
      EXPECT_TRUE(Near(got, kPalette[static_cast<std::size_t>(k)], 8)) << Text(got) << " at " << x << "," << y;
    }
    EXPECT_EQ(target.Pixels()[3], 255) << "opaque";
  }
}

}  // namespace
