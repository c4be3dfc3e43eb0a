#include <gtest/gtest.h>

#include <algorithm>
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

// Pictures that change everywhere (gradients, a moving bar, a shifting
// blue), so a seam between converted slices or a picture taken out of order
// shows in the pixels.
std::vector<std::uint8_t> GradientMovie(int width, int height, int fps, int pictures) {
  MovieEncoderSettings s;
  s.width = width;
  s.height = height;
  s.framesPerSecond = fps;
  s.audioRate = 0;
  MovieEncoder enc;
  EXPECT_TRUE(enc.Open(s));
  std::vector<std::uint8_t> px(static_cast<std::size_t>(width) * height * 4);
  for (int k = 0; k < pictures; ++k) {
    const int bar = (k * 8) % width;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        std::uint8_t* p = &px[(static_cast<std::size_t>(y) * width + x) * 4];
        p[0] = static_cast<std::uint8_t>(x >= bar && x < bar + 12 ? 255 : x * 255 / width);
        p[1] = static_cast<std::uint8_t>(y * 255 / height);
        p[2] = static_cast<std::uint8_t>((k * 20 + x + y) & 255);
        p[3] = 255;
      }
    EXPECT_TRUE(enc.AddFrame(px));
  }
  return enc.Finish().value_or(std::vector<std::uint8_t>{});
}

// The pictures as one decoder on one thread and one plain conversion call
// give them, in decoding order.
std::vector<std::vector<std::uint8_t>> ReferencePictures(const std::vector<std::uint8_t>& file) {
  std::vector<std::vector<std::uint8_t>> out;
  const movie::FfmpegUse use;  // the folder's helpers call FFmpeg through its table
  movie::MemoryReader reader(file.data(), file.size());
  movie::IoPtr io = reader.MakeContext();
  AVFormatContext* fc = avformat_alloc_context();
  fc->pb = io.get();
  if (avformat_open_input(&fc, nullptr, nullptr, nullptr) < 0) return out;
  movie::FormatInputPtr format(fc);
  if (avformat_find_stream_info(fc, nullptr) < 0) return out;
  const int index = av_find_best_stream(fc, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (index < 0) return out;
  const AVCodecParameters* par = fc->streams[index]->codecpar;
  movie::CodecPtr codec(avcodec_alloc_context3(avcodec_find_decoder(par->codec_id)));
  avcodec_parameters_to_context(codec.get(), par);
  codec->thread_count = 1;
  if (avcodec_open2(codec.get(), nullptr, nullptr) < 0) return out;
  movie::PacketPtr pkt(av_packet_alloc());
  movie::FramePtr frame(av_frame_alloc());
  const int w = par->width, h = par->height;
  auto drain = [&] {
    while (avcodec_receive_frame(codec.get(), frame.get()) == 0) {
      movie::ScalerPtr sws(sws_getContext(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), w,
                                          h, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr));
      std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
      std::uint8_t* dst[4] = {rgba.data(), nullptr, nullptr, nullptr};
      const int stride[4] = {w * 4, 0, 0, 0};
      sws_scale(sws.get(), frame->data, frame->linesize, 0, frame->height, dst, stride);
      out.push_back(std::move(rgba));
      av_frame_unref(frame.get());
    }
  };
  while (av_read_frame(fc, pkt.get()) >= 0) {
    if (pkt->stream_index == index) avcodec_send_packet(codec.get(), pkt.get());
    av_packet_unref(pkt.get());
    drain();
  }
  avcodec_send_packet(codec.get(), nullptr);
  drain();
  return out;
}

TEST(MovieDecoderTest, PicturesAreThoseOfOneThreadAndOneConversion) {
  // Large pictures decode on several threads and convert in slices; the
  // pixels must be exactly those of the plain one-thread path, each picture
  // at its own time.
  struct Case {
    int width, height, pictures;
  };
  const Case cases[] = {{64, 48, 12}, {320, 180, 12}, {352, 192, 12}, {1280, 720, 8}};
  constexpr int kFps = 30;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const auto file = GradientMovie(c.width, c.height, kFps, c.pictures);
    const auto reference = ReferencePictures(file);
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(c.pictures));
    MovieDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(Shared(file), false, error)) << error;
    Texture target;
    for (int k = 0; k < c.pictures; ++k) {
      SCOPED_TRACE("picture " + std::to_string(k));
      const std::uint64_t before = target.Version();
      ASSERT_TRUE(decoder.ShowAt(static_cast<double>(k) / kFps, target, error)) << error;
      EXPECT_NE(target.Version(), before) << "a new picture at its own time";
      ASSERT_EQ(target.Pixels().size(), reference[static_cast<std::size_t>(k)].size());
      const auto& want = reference[static_cast<std::size_t>(k)];
      const auto [got, expected] = std::mismatch(target.Pixels().begin(), target.Pixels().end(), want.begin());
      EXPECT_TRUE(got == target.Pixels().end()) << "first difference at byte " << (got - target.Pixels().begin())
                                                << ": " << int(*got) << " instead of " << int(*expected);
    }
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
  const movie::FfmpegUse use;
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
