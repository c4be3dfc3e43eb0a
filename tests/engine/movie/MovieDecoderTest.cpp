/*
 * Encodes small movies in memory, opens them with MovieDecoder and checks the picture that ShowAt
 * writes into a Texture for a given time. The expected pixels come from three sides: palette
 * colours for timing, a plain one-thread libvpx and libyuv decode for exact bytes, and the source
 * pictures for closeness after lossy coding. The later tests take the pieces beneath the decoder
 * one at a time: colour conversion, the slice workers, and the writing and reading of the file
 * format. A decoder and its target live through a whole run of times, because each step depends on
 * what the previous one left in the texture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "MovieFixture.h"
#include <libyuv/convert_argb.h>
#include <vpx/vp8dx.h>
#include <vpx/vpx_decoder.h>

#include <array>
#include <atomic>

#include "engine/movie/MovieColour.h"
#include "engine/movie/MovieDecoder.h"
#include "engine/movie/MovieFile.h"

using namespace engine;
using namespace movietest;

namespace {

// Takes the bytes by value, so a temporary is moved into the shared buffer while a named vector is
// copied and stays usable by the caller.
std::shared_ptr<const std::vector<std::uint8_t>> Shared(std::vector<std::uint8_t> bytes) {
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

TEST(MovieDecoderTest, KnowsSizeAndLengthOfAMovie) {
  struct Case {
    int width, height, fps, pictures;
    bool audio;
    double length;
  };
  // The length is the number of pictures over the rate: 45 pictures at 30 a second give 1.5 s, and
  // 12 at 24 give 0.5 s.
  const Case cases[] = {
      {64, 48, 10, 10, true, 1.0},
      {32, 16, 30, 45, false, 1.5},
      {320, 180, 24, 12, true, 0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    MovieSpec shape;
    shape.width = c.width;
    shape.height = c.height;
    shape.fps = c.fps;
    shape.pictures = c.pictures;
    shape.audio = c.audio;
    MovieDecoder decoder;
    std::string error;
    // The flag asks for sound, yet Audio() must still be null for the movie made without any.
    ASSERT_TRUE(decoder.Open(Shared(MakeMovie(shape)), true, error)) << error;
    EXPECT_EQ(decoder.Width(), c.width);
    EXPECT_EQ(decoder.Height(), c.height);
    EXPECT_NEAR(decoder.Length(), c.length, 2e-3) << "the file keeps times to the millisecond";
    EXPECT_EQ(decoder.Audio() != nullptr, c.audio);
  }
}

TEST(MovieDecoderTest, SoundIsDecodedOnlyWhenAskedFor) {
  MovieDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(Shared(MakeMovie({})), false, error)) << error;
  EXPECT_EQ(decoder.Audio(), nullptr);
}

TEST(MovieDecoderTest, ShowsEachPictureAtItsTimeAndNeverGoesBack) {
  // At 320 x 180 the pictures decode ahead on a thread of their own, one
  // beyond the last asked for; a jump past it must still show the one due.
  struct Step {
    double seconds;
    int picture;
    bool changed;  // the target was written
  };
  // At ten pictures a second, 0.55 s falls in picture 5, so the step from 0.2 s jumps over 3 and
  // 4. Asking for 0.3 s afterwards keeps picture 5 and writes nothing, and 5.0 s, past the end,
  // keeps the last picture, 9.
  const Step steps[] = {{0, 0, true},    {0.05, 0, false}, {0.1, 1, true},  {0.2, 2, true},
                        {0.55, 5, true}, {0.3, 5, false},  {0.99, 9, true}, {5.0, 9, false}};
  for (auto [width, height] : {std::pair{64, 48}, std::pair{320, 180}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    MovieSpec shape;
    shape.width = width;
    shape.height = height;
    MovieDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(Shared(MakeMovie(shape)), false, error)) << error;
    Texture target;
    for (const Step s : steps) {
      SCOPED_TRACE(std::to_string(s.seconds) + " s");
      // The version is read before the call, so any difference afterwards means that ShowAt wrote
      // to the target. This needs the same texture for all steps.
      const std::uint64_t before = target.Version();
      ASSERT_TRUE(decoder.ShowAt(s.seconds, target, error)) << error;
      EXPECT_EQ(PaletteIndex(PixelAt(target, 10, 10)), s.picture);
      // A second point near the opposite corner catches a picture that was only partly replaced.
      EXPECT_EQ(PaletteIndex(PixelAt(target, width - 3, height - 3)), s.picture);
      EXPECT_EQ(target.Version() != before, s.changed);
    }
  }
}

// Pictures that change everywhere (gradients, a moving bar, a shifting
// blue), so a seam between converted slices or a picture taken out of order
// shows in the pixels.
std::vector<std::uint8_t> GradientPicture(int width, int height, int k) {
  // The cast comes first so that the whole product is computed as std::size_t and not as int.
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
  // The bar moves 8 pixels per picture and wraps at the width: at width 64, picture 7 starts it at
  // 56, where the right edge cuts it to 8 columns, and picture 8 is back at 0.
  const int bar = (k * 8) % width;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
      // Outside the bar red stays below 255, at width 64 at most 63 * 255 / 64 = 251, so full red
      // marks the bar alone.
      p[0] = static_cast<std::uint8_t>(x >= bar && x < bar + 12 ? 255 : x * 255 / width);
      p[1] = static_cast<std::uint8_t>(y * 255 / height);
      p[2] = static_cast<std::uint8_t>((k * 20 + x + y) & 255);
      p[3] = 255;
    }
  return px;
}

// A failed encode is reported here but still returns, with an empty vector if Finish gives
// nothing. The caller notices through the number of reference pictures.
std::vector<std::uint8_t> GradientMovie(int width, int height, int fps, int pictures) {
  MovieEncoderSettings s;
  s.width = width;
  s.height = height;
  s.framesPerSecond = fps;
  s.audioRate = 0;
  MovieEncoder enc;
  EXPECT_TRUE(enc.Open(s));
  for (int k = 0; k < pictures; ++k) EXPECT_TRUE(enc.AddFrame(GradientPicture(width, height, k)));
  return enc.Finish().value_or(std::vector<std::uint8_t>{});
}

// The pictures as one decoder on one thread and one whole-picture colour
// conversion give them, in decoding order.
std::vector<std::vector<std::uint8_t>> ReferencePictures(const std::vector<std::uint8_t>& file) {
  // Every failure returns the pictures gathered so far, so callers must compare the count before
  // they index the result.
  std::vector<std::vector<std::uint8_t>> out;
  movie::MovieFileView view;
  std::string error;
  if (!movie::ReadMovieFile(file, MovieDecoder::kMaxSide, view, error)) return out;
  vpx_codec_ctx_t codec;
  vpx_codec_dec_cfg_t cfg{};
  cfg.threads = 1;
  if (vpx_codec_dec_init(&codec, vpx_codec_vp8_dx(), &cfg, 0) != VPX_CODEC_OK) return out;
  const int w = view.header.width, h = view.header.height;
  // Decoding has to start at the first picture and skip none, since a VP8 picture that is not a
  // key picture is built from earlier ones.
  for (const movie::Record& r : view.pictures) {
    if (vpx_codec_decode(&codec, r.payload.data(), static_cast<unsigned>(r.payload.size()), nullptr, 0) != VPX_CODEC_OK)
      break;
    // The iterator must start at null for each packet. The images it yields belong to the codec
    // and last only until the next decode call, hence the conversion into an own buffer right
    // away.
    vpx_codec_iter_t iter = nullptr;
    while (const vpx_image_t* img = vpx_codec_get_frame(&codec, &iter)) {
      std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
      // libyuv names the order within a little-endian word, so ABGR lies in memory as R, G, B, A,
      // the order of the texture's bytes. The strides come from the image because its rows may be
      // padded beyond the width.
      libyuv::I420ToABGR(img->planes[0], img->stride[0], img->planes[1], img->stride[1], img->planes[2],
                         img->stride[2], rgba.data(), w * 4, w, h);
      out.push_back(std::move(rgba));
    }
  }
  // Also reached after a failed decode breaks the loop; only a codec that was initialised gets
  // here.
  vpx_codec_destroy(&codec);
  return out;
}

TEST(MovieDecoderTest, PicturesAreThoseOfOneThreadAndOneConversion) {
  // Large pictures decode on several threads and convert in slices; the
  // pixels must be exactly those of the plain one-thread path, each picture
  // at its own time.
  struct Case {
    int width, height, pictures;
  };
  const Case cases[] = {{64, 48, 12}, {320, 180, 12}, {1280, 720, 8}};
  constexpr int kFps = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const auto file = GradientMovie(c.width, c.height, kFps, c.pictures);
    const auto reference = ReferencePictures(file);
    // Must stop the test on a mismatch, because the loop below indexes the reference by picture
    // number.
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(c.pictures));
    MovieDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(Shared(file), false, error)) << error;
    Texture target;
    for (int k = 0; k < c.pictures; ++k) {
      SCOPED_TRACE("picture " + std::to_string(k));
      const std::uint64_t before = target.Version();
      // Each request lands right on a picture's start, so a time rounded the wrong way would show
      // the neighbouring picture and fail the comparison.
      ASSERT_TRUE(decoder.ShowAt(static_cast<double>(k) / kFps, target, error)) << error;
      EXPECT_NE(target.Version(), before) << "a new picture at its own time";
      // std::mismatch is given no end for the second range, so equal sizes are what keep it within
      // the reference.
      ASSERT_EQ(target.Pixels().size(), reference[static_cast<std::size_t>(k)].size());
      const auto& want = reference[static_cast<std::size_t>(k)];
      const auto [got, expected] = std::mismatch(target.Pixels().begin(), target.Pixels().end(), want.begin());
      // The message dereferences both iterators, which is valid because it is evaluated only when
      // a difference was found before the end.
      EXPECT_TRUE(got == target.Pixels().end()) << "first difference at byte " << (got - target.Pixels().begin())
                                                << ": " << int(*got) << " instead of " << int(*expected);
    }
  }
}

TEST(MovieDecoderTest, DecodedPicturesStayNearTheirSources) {
  // Lossy, so only near: within a few levels on average and no pixel far
  // off, on smooth pictures that change everywhere and from one to the next
  // (a sharp edge of colour is blurred by the halved colour planes). The
  // best quality keeps closer than the default.
  constexpr int kW = 160, kH = 96, kPictures = 6;
  const auto smooth = [](int k) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kW) * kH * 4);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kW + x) * 4];
        p[0] = static_cast<std::uint8_t>(x * 255 / kW);
        p[1] = static_cast<std::uint8_t>(y * 255 / kH);
        // The divisor is 316 and the sum reaches at most 159 + 95 + 50 = 304, so blue peaks at 192
        // and never wraps. A wrap would put a sharp edge into a picture meant to be smooth.
        p[2] = static_cast<std::uint8_t>((x + y + k * 10) * 200 / (kW + kH + 60));
        p[3] = 255;
      }
    return px;
  };
  struct Case {
    int quality;
    double mean;  // the mean difference per channel stays below
    int worst;    // no channel differs by more
  };
  // The second case reads the encoder's default quality from its settings, so a changed default is
  // held to these same limits.
  for (const Case c : {Case{1, 2.0, 12}, Case{MovieEncoderSettings{}.videoQuality, 3.0, 16}}) {
    SCOPED_TRACE("quality " + std::to_string(c.quality));
    MovieEncoderSettings settings;
    settings.width = kW;
    settings.height = kH;
    settings.videoQuality = c.quality;
    settings.audioRate = 0;
    MovieEncoder enc;
    ASSERT_TRUE(enc.Open(settings));
    for (int k = 0; k < kPictures; ++k) ASSERT_TRUE(enc.AddFrame(smooth(k)));
    const auto file = enc.Finish().value_or(std::vector<std::uint8_t>{});
    MovieDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(Shared(file), false, error)) << error;
    Texture target;
    for (int k = 0; k < kPictures; ++k) {
      SCOPED_TRACE("picture " + std::to_string(k));
      // The settings above leave the frame rate at its default, while the times here assume thirty
      // a second. The two must agree for picture k to be the one shown.
      ASSERT_TRUE(decoder.ShowAt(k / 30.0, target, error)) << error;
      const auto source = smooth(k);
      double sum = 0;
      int worst = 0;
      for (std::size_t i = 0; i < source.size(); ++i) {
        // Alpha is not subject to the loss and must be exactly opaque. It is left out of the sum,
        // which is why the mean divides by three quarters of the bytes: 46080 of 61440.
        if (i % 4 == 3) {
          EXPECT_EQ(target.Pixels()[i], 255);
          continue;
        }
        const int d = std::abs(int(target.Pixels()[i]) - int(source[i]));
        sum += d;
        worst = std::max(worst, d);
      }
      EXPECT_LT(sum / static_cast<double>(source.size() * 3 / 4), c.mean) << "mean difference per channel";
      EXPECT_LE(worst, c.worst) << "largest difference";
    }
  }
}

// The plain conversion, studio-range BT.601, in floating point.
std::array<int, 3> PlainYuvToRgb(int y, int u, int v) {
  // Luma 16 with both colour values at 128 gives black, and luma 235 gives 1.164 * 219 = 254.9,
  // rounded to 255. Values outside that range overshoot and are clamped.
  const double c = 1.164 * (y - 16), d = u - 128, e = v - 128;
  auto clamp = [](double x) { return static_cast<int>(std::clamp(std::lround(x), 0L, 255L)); };
  return {clamp(c + 1.596 * e), clamp(c - 0.391 * d - 0.813 * e), clamp(c + 2.018 * d)};
}

TEST(MovieDecoderTest, ColourConversionMatchesThePlainFormulaOnAnyNumberOfThreads) {
  struct Case {
    int width, height, threads;
  };
  // The awkward sizes matter: 322 x 182 has 91 colour rows, which three threads cannot share
  // evenly, and 16 x 2 has a single colour row for eight threads.
  const Case cases[] = {{64, 48, 1}, {320, 180, 4}, {322, 182, 3}, {1280, 720, 8}, {16, 2, 8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " on " + std::to_string(c.threads));
    // The colour planes have half the width and height, rounded up, and these sizes also serve as
    // their strides.
    const int cw = (c.width + 1) / 2, ch = (c.height + 1) / 2;
    const auto y = RandomBytes(static_cast<std::size_t>(c.width) * c.height, 21);
    const auto u = RandomBytes(static_cast<std::size_t>(cw) * ch, 22);
    const auto v = RandomBytes(static_cast<std::size_t>(cw) * ch, 23);
    movie::YuvPlanes planes{y.data(), u.data(), v.data(), c.width, cw, cw};
    std::vector<std::uint8_t> sliced(static_cast<std::size_t>(c.width) * c.height * 4);
    std::vector<std::uint8_t> whole(sliced.size());
    movie::SliceWorkers workers(c.threads);
    // With workers the conversion is split into slices; the null pointer in the next call gives
    // the unsplit one to compare with.
    movie::YuvToRgba(planes, sliced.data(), c.width, c.height, &workers);
    movie::YuvToRgba(planes, whole.data(), c.width, c.height, nullptr);
    EXPECT_TRUE(sliced == whole) << "slices give the pixels of one whole conversion";
    int worst = 0;
    for (int row = 0; row < c.height; ++row)
      for (int x = 0; x < c.width; ++x) {
        const std::size_t i = static_cast<std::size_t>(row) * c.width + static_cast<std::size_t>(x);
        // Each colour sample covers a block of 2 x 2 pixels: with cw = 32, the pixel at x = 5, row
        // 3 uses sample 1 * 32 + 2 = 34.
        const std::size_t ci = static_cast<std::size_t>(row / 2) * cw + static_cast<std::size_t>(x / 2);
        const auto want = PlainYuvToRgb(y[i], u[ci], v[ci]);
        for (int k = 0; k < 3; ++k) worst = std::max(worst, std::abs(want[static_cast<std::size_t>(k)] - sliced[i * 4 + static_cast<std::size_t>(k)]));
        ASSERT_EQ(sliced[i * 4 + 3], 255);
      }
    EXPECT_LE(worst, 3) << "largest difference from the plain formula";
  }
}

TEST(MovieDecoderTest, SliceWorkersRunEverySliceOnce) {
  for (int threads : {1, 2, 5}) {
    movie::SliceWorkers workers(threads);
    for (int slices : {1, 3, 16, 100}) {
      std::vector<std::atomic<int>> runs(static_cast<std::size_t>(slices));
      // The same workers serve round after round, with more threads than slices in some cases. Run
      // must return only when all slices are done, since the counts are read straight after the
      // last round; a total of 19 or 21 would betray a slice missed or run twice.
      for (int round = 0; round < 20; ++round) workers.Run(slices, [&](int i) { ++runs[static_cast<std::size_t>(i)]; });
      for (int i = 0; i < slices; ++i) EXPECT_EQ(runs[static_cast<std::size_t>(i)].load(), 20) << threads << " " << slices << " " << i;
    }
  }
}

TEST(MovieFileTest, ChecksumIsTheStandardCrc32) {
  const std::string text = "123456789";
  // These nine digits are the customary check input for CRC-32, so one value pins the polynomial,
  // the start value and the final inversion together.
  EXPECT_EQ(movie::Crc32({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()}), 0xCBF43926u);
}

TEST(MovieFileTest, WrittenFilesReadBackAsWritten) {
  movie::MovieHeader h;
  h.width = 320;
  h.height = 180;
  h.framesPerSecond = 24;
  h.pictureCount = 2;
  h.audioRate = 44100;
  h.audioChannels = 1;
  h.soundPacketCount = 1;
  h.audioFrames = 1000;
  h.audioStart = 250000;
  // The empty middle entry checks that the setup parts keep their number and lengths, which a
  // plain joining of the bytes would lose.
  h.audioSetup = {{1, 2, 3}, {}, {4}};
  // Times and durations are in millionths of a second. One picture at 24 a second lasts 41666.67,
  // so the durations 41667 and 41666 make the second picture begin where the first ends and both
  // end at 83333.
  movie::RecordData a{movie::RecordKind::Picture, true, 0, 41667, {9, 8, 7}};
  movie::RecordData b{movie::RecordKind::Sound, false, 1000, 0, {6, 5}};
  movie::RecordData c{movie::RecordKind::Picture, false, 41667, 41666, {1}};
  const auto bytes = movie::WriteMovieFile(h, {&a, &b, &c});
  movie::MovieFileView view;
  std::string error;
  // The number is the largest width or height the reader accepts.
  ASSERT_TRUE(movie::ReadMovieFile(bytes, 4096, view, error)) << error;
  EXPECT_EQ(view.header.width, 320);
  EXPECT_EQ(view.header.framesPerSecond, 24);
  EXPECT_EQ(view.header.audioRate, 44100);
  EXPECT_EQ(view.header.audioFrames, 1000u);
  EXPECT_EQ(view.header.audioStart, 250000);
  EXPECT_EQ(view.header.audioSetup, h.audioSetup);
  ASSERT_EQ(view.pictures.size(), 2u);
  ASSERT_EQ(view.sounds.size(), 1u);
  EXPECT_TRUE(view.pictures[0].key);
  EXPECT_FALSE(view.pictures[1].key);
  EXPECT_EQ(view.pictures[1].time, 41667);
  EXPECT_EQ(view.pictures[1].duration, 41666u);
  EXPECT_EQ(std::vector<std::uint8_t>(view.pictures[0].payload.begin(), view.pictures[0].payload.end()), a.payload);
  EXPECT_EQ(view.sounds[0].time, 1000);
  EXPECT_TRUE(view.pictures[0].Intact() && view.pictures[1].Intact() && view.sounds[0].Intact());

  // Every cut and every changed byte of the structure is refused; a changed
  // payload byte is found by that record's checksum.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    // The cuts run from an empty file up to one that lacks just its last byte.
    const std::vector<std::uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    EXPECT_FALSE(movie::ReadMovieFile(part, 4096, view, error));
  }
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    SCOPED_TRACE("byte " + std::to_string(at));
    auto bad = bytes;
    // Flipping one bit guarantees that the byte really differs, whatever its value was.
    bad[at] ^= 0x10;
    if (movie::ReadMovieFile(bad, 4096, view, error)) {
      // Reading can succeed with a damaged payload, so whoever uses a record has to ask Intact()
      // itself. Indexing the records here relies on an accepted file still holding two pictures
      // and one sound.
      const bool intact = view.pictures[0].Intact() && view.pictures[1].Intact() && view.sounds[0].Intact();
      EXPECT_FALSE(intact) << "only a payload byte may pass the structure's checks";
    }
  }
}

TEST(MovieFileTest, RefusesHeadersOutOfRange) {
  struct Case {
    const char* what;
    void (*change)(movie::MovieHeader&);
  };
  // Each case spoils one field. The last two leave the header's values plausible but make its
  // counts disagree with the one picture and one sound packet written.
  const Case cases[] = {
      {"no width", [](movie::MovieHeader& h) { h.width = 0; }},
      {"too high", [](movie::MovieHeader& h) { h.height = 5000; }},
      {"no frame rate", [](movie::MovieHeader& h) { h.framesPerSecond = 0; }},
      {"sound rate too low", [](movie::MovieHeader& h) { h.audioRate = 100; }},
      {"three channels", [](movie::MovieHeader& h) { h.audioChannels = 3; }},
      {"sound without setup", [](movie::MovieHeader& h) { h.audioSetup.clear(); }},
      {"more pictures than there are", [](movie::MovieHeader& h) { h.pictureCount = 2; }},
      {"fewer sound packets than there are", [](movie::MovieHeader& h) { h.soundPacketCount = 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    movie::MovieHeader h;
    h.width = 64;
    h.height = 48;
    h.framesPerSecond = 10;
    h.pictureCount = 1;
    h.audioRate = 48000;
    h.audioChannels = 2;
    h.soundPacketCount = 1;
    h.audioSetup = {{1}};
    // Applied after all fields are set, so that nothing overwrites the spoiled value.
    c.change(h);
    movie::RecordData p{movie::RecordKind::Picture, true, 0, 100000, {1}};
    movie::RecordData s{movie::RecordKind::Sound, false, 10, 0, {2}};
    movie::MovieFileView view;
    std::string error;
    EXPECT_FALSE(movie::ReadMovieFile(movie::WriteMovieFile(h, {&p, &s}), 4096, view, error));
    // A refusal must also come with a reason in the error text.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
