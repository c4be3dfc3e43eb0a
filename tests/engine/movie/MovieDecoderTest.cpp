#include <gtest/gtest.h>

#include <string>

#include "MovieFixture.h"
#include "engine/movie/FfmpegSupport.h"
#include "engine/movie/MovieDecoder.h"

using namespace engine;
using namespace movietest;

namespace {

std::shared_ptr<const std::vector<std::uint8_t>> Shared(std::vector<std::uint8_t> bytes) {
  return std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

TEST(MovieDecoderTest, KnowsSizeAndLengthOfAMovie) {
  struct Case {
    int width, height, fps, pictures;
    bool audio;
    double length;
  };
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
  MovieDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(Shared(MakeMovie({})), false, error)) << error;
  Texture target;
  struct Step {
    double seconds;
    int picture;
  };
  for (const Step s : {Step{0, 0}, Step{0.05, 0}, Step{0.1, 1}, Step{0.55, 5}, Step{0.3, 5}, Step{0.99, 9},
                       Step{5.0, 9}}) {
    SCOPED_TRACE(std::to_string(s.seconds) + " s");
    ASSERT_TRUE(decoder.ShowAt(s.seconds, target, error)) << error;
    EXPECT_EQ(PaletteIndex(PixelAt(target, 10, 10)), s.picture);
  }
}

TEST(MovieDecoderTest, SeeksStayWithinTheBytes) {
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
  struct Case {
    std::int64_t pos, size, offset;
    int whence;
    std::int64_t expected;
  };
  const Case cases[] = {
      {0, 100, 10, SEEK_SET, 10},     {0, 100, 100, SEEK_SET, 100},  {0, 100, 101, SEEK_SET, -1},
      {0, 100, -1, SEEK_SET, -1},     {50, 100, 25, SEEK_CUR, 75},   {50, 100, -50, SEEK_CUR, 0},
      {50, 100, -51, SEEK_CUR, -1},   {50, 100, 51, SEEK_CUR, -1},   {0, 100, -10, SEEK_END, 90},
      {0, 100, 1, SEEK_END, -1},      {50, 100, kMax, SEEK_CUR, -1}, {50, 100, kMin, SEEK_CUR, -1},
      {0, 100, kMax, SEEK_END, -1},   {0, 100, kMin, SEEK_END, -1},  {0, 100, 0, 12345, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("pos " + std::to_string(c.pos) + " offset " + std::to_string(c.offset) + " whence " +
                 std::to_string(c.whence));
    EXPECT_EQ(movie::SeekTarget(c.pos, c.size, c.offset, c.whence), c.expected);
  }
}

TEST(MovieDecoderTest, ReaderSeeksAndReadsWithinTheBytes) {
  const std::vector<std::uint8_t> bytes = RandomBytes(1000, 12);
  movie::MemoryReader reader(bytes.data(), bytes.size());
  movie::IoPtr io = reader.MakeContext();
  ASSERT_TRUE(io);
  EXPECT_EQ(avio_size(io.get()), 1000);
  EXPECT_EQ(avio_seek(io.get(), 990, SEEK_SET), 990);
  std::uint8_t buf[64] = {};
  EXPECT_EQ(avio_read(io.get(), buf, sizeof buf), 10) << "a read stops at the end";
  EXPECT_EQ(buf[0], bytes[990]);
  EXPECT_EQ(avio_read(io.get(), buf, sizeof buf), AVERROR_EOF);
  EXPECT_LT(avio_seek(io.get(), 2000, SEEK_SET), 0);
  EXPECT_LT(avio_seek(io.get(), -5, SEEK_SET), 0);
}

}  // namespace
