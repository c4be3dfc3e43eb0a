// JPEG pictures decode straight into the texture with libjpeg-turbo: every
// pixel equals what SDL_image (libjpeg underneath, the same accurate DCT and
// smooth chroma upsampling) makes of the same bytes, for the shapes a picture
// comes in (odd sizes, one pixel, a full background, grey, progressive, each
// chroma subsampling, CMYK), and damaged bytes are one logged, failed load.
#include <SDL.h>
#include <SDL_image.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "AssetFixture.h"
#include "TestPictures.h"

namespace assettest {
namespace {

// How a test picture is written: through the codec's own encoder, or with
// TurboJPEG in a form the encoder never makes.
enum class Writer { Codec, Gray, Progressive, Sub444, Sub422, Cmyk };

struct JpegCase {
  PictureCase picture;
  Writer writer;
};

std::uint32_t Gradient(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>((x & 255) | ((y * 7 & 255) << 8) | (((x + y) & 255) << 16));
}

std::uint32_t Background(int x, int y) {
  return 0xFF000000u | static_cast<std::uint32_t>((x / 5) | ((y / 3) << 8) | ((Noise(x / 4, y / 4) & 63) << 16));
}

const JpegCase kCases[] = {
    {{"one pixel", 1, 1, [](int, int) { return 0xFF102030u; }}, Writer::Codec},
    {{"odd width and height", 301, 37, Gradient}, Writer::Codec},
    {{"one row", 333, 1, Gradient}, Writer::Codec},
    {{"one column", 1, 200, Gradient}, Writer::Codec},
    {{"noise", 63, 47, [](int x, int y) { return Noise(x, y) | 0xFF000000u; }}, Writer::Codec},
    {{"1280x720 background", 1280, 720, Background}, Writer::Codec},
    {{"grey", 65, 33, Gradient}, Writer::Gray},
    {{"progressive", 129, 71, Background}, Writer::Progressive},
    {{"no chroma subsampling", 45, 29, Gradient}, Writer::Sub444},
    {{"chroma halved across", 45, 29, Gradient}, Writer::Sub422},
    {{"CMYK", 37, 21, [](int x, int y) { return Noise(x / 3, y / 3); }}, Writer::Cmyk},
};

// The case's picture written as a JPEG (for CMYK, the four bytes of each
// pixel are its C, M, Y and K samples).
Bytes Write(const JpegCase& c) {
  const engine::Texture source = Make(c.picture);
  if (c.writer == Writer::Codec) return engine::PictureCodec::EncodeJpeg(source, 90);
  int subsampling = TJSAMP_420, flags = TJFLAG_ACCURATEDCT, format = TJPF_RGBA;
  if (c.writer == Writer::Gray) subsampling = TJSAMP_GRAY;
  if (c.writer == Writer::Progressive) flags |= TJFLAG_PROGRESSIVE;
  if (c.writer == Writer::Sub444 || c.writer == Writer::Cmyk) subsampling = TJSAMP_444;
  if (c.writer == Writer::Sub422) subsampling = TJSAMP_422;
  if (c.writer == Writer::Cmyk) format = TJPF_CMYK;
  tjhandle tj = tjInitCompress();
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const int rc = tjCompress2(tj, source.Pixels().data(), source.Width(), source.Width() * 4, source.Height(), format,
                             &out, &size, subsampling, 90, flags);
  EXPECT_EQ(rc, 0) << tjGetErrorStr2(tj);
  Bytes bytes = rc == 0 ? Bytes(out, out + size) : Bytes{};
  tjFree(out);
  tjDestroy(tj);
  return bytes;
}

// SDL_image's decoding of the same bytes, 4 bytes a pixel, rows top to
// bottom: RGBA, or for a CMYK picture the C, M, Y and K samples as libjpeg
// gave them (SDL_image does not turn them into colour).
struct SdlPicture {
  int width = 0, height = 0;
  Bytes pixels;
};

SdlPicture SdlDecode(const Bytes& jpeg, bool cmyk) {
  SdlPicture out;
  SDL_RWops* rw = SDL_RWFromConstMem(jpeg.data(), static_cast<int>(jpeg.size()));
  SDL_Surface* raw = rw ? IMG_LoadTyped_RW(rw, 1, "JPG") : nullptr;
  if (!raw) {
    ADD_FAILURE() << "SDL_image: " << IMG_GetError();
    return out;
  }
  SDL_Surface* s = cmyk ? raw : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_NE(s, nullptr);
  if (s && s->format->BytesPerPixel == 4) {
    out.width = s->w;
    out.height = s->h;
    const std::size_t row = static_cast<std::size_t>(s->w) * 4;
    for (int y = 0; y < s->h; ++y) {
      const auto* p = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
      out.pixels.insert(out.pixels.end(), p, p + row);
    }
  } else {
    ADD_FAILURE() << "SDL_image gave no 4-byte pixels";
  }
  if (s && s != raw) SDL_FreeSurface(s);
  SDL_FreeSurface(raw);
  return out;
}

// CMYK as JPEG files store it (inverted: 255 is no ink) to opaque RGB.
Bytes CmykToRgba(Bytes px) {
  for (std::size_t i = 0; i + 3 < px.size(); i += 4) {
    const unsigned k = px[i + 3];
    for (int c = 0; c < 3; ++c) px[i + c] = static_cast<std::uint8_t>((px[i + c] * k + 127) / 255);
    px[i + 3] = 0xFF;
  }
  return px;
}

class JpegCodecTest : public AssetTest {};

TEST_F(JpegCodecTest, DecodedPixelsEqualSdlImageDecodingExactly) {
  for (const JpegCase& c : kCases) {
    SCOPED_TRACE(c.picture.what);
    const Bytes jpeg = Write(c);
    ASSERT_FALSE(jpeg.empty());
    auto decoded = engine::PictureCodec::Decode(jpeg, "photo", "photo.jpg");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Name(), "photo");
    ASSERT_EQ(decoded->Width(), c.picture.width);
    ASSERT_EQ(decoded->Height(), c.picture.height);
    const bool cmyk = c.writer == Writer::Cmyk;
    const SdlPicture sdl = SdlDecode(jpeg, cmyk);
    ASSERT_EQ(sdl.width, c.picture.width);
    ASSERT_EQ(sdl.height, c.picture.height);
    const Bytes want = cmyk ? CmykToRgba(sdl.pixels) : sdl.pixels;
    const Bytes got(decoded->Pixels().begin(), decoded->Pixels().end());
    ASSERT_EQ(got.size(), want.size());
    std::size_t differ = 0;
    for (std::size_t i = 0; i < got.size(); ++i) differ += got[i] != want[i];
    EXPECT_EQ(differ, 0u) << "of " << got.size() << " bytes";
    EXPECT_TRUE(decoded->IsOpaque());
  }
  EXPECT_EQ(Errors(), 0);
}

// The inverted convention read the right way round: flat inks come out as
// the colours they print.
TEST_F(JpegCodecTest, CmykInksComeOutAsTheirColours) {
  struct Ink {
    const char* what;
    std::uint32_t cmyk;  // 0xKKYYMMCC, stored inverted
    int r, g, b;
  };
  const Ink inks[] = {
      {"paper", 0xFFFFFFFFu, 255, 255, 255},       {"black ink", 0x00FFFFFFu, 0, 0, 0},
      {"cyan ink", 0xFFFFFF00u, 0, 255, 255},      {"magenta and yellow", 0xFF0000FFu, 255, 0, 0},
      {"half black", 0x80FFFFFFu, 128, 128, 128},
  };
  for (const Ink& ink : inks) {
    SCOPED_TRACE(ink.what);
    static std::uint32_t flat;
    flat = ink.cmyk;
    const Bytes jpeg = Write({{ink.what, 16, 16, [](int, int) { return flat; }}, Writer::Cmyk});
    auto decoded = engine::PictureCodec::Decode(jpeg, "ink", "ink.jpg");
    ASSERT_NE(decoded, nullptr);
    const std::uint8_t* p = &decoded->Pixels()[(8 * 16 + 8) * 4];
    EXPECT_NEAR(p[0], ink.r, 3);
    EXPECT_NEAR(p[1], ink.g, 3);
    EXPECT_NEAR(p[2], ink.b, 3);
    EXPECT_EQ(p[3], 255);
  }
}

TEST_F(JpegCodecTest, EncodingIsRepeatableAndCloseToTheSource) {
  for (const JpegCase& c : kCases) {
    if (c.writer != Writer::Codec) continue;
    SCOPED_TRACE(c.picture.what);
    const engine::Texture source = Make(c.picture);
    const Bytes jpeg = engine::PictureCodec::EncodeJpeg(source, 95);
    ASSERT_FALSE(jpeg.empty());
    EXPECT_EQ(engine::PictureCodec::EncodeJpeg(source, 95), jpeg) << "the same pixels give the same bytes";
    auto back = engine::PictureCodec::Decode(jpeg, "back", "back.jpg");
    ASSERT_NE(back, nullptr);
    if (std::string_view(c.picture.what) == "noise") continue;  // no lossy coder keeps noise close
    double error = 0;
    for (std::size_t i = 0; i < source.Pixels().size(); ++i)
      error += std::abs(int{source.Pixels()[i]} - int{back->Pixels()[i]});
    EXPECT_LT(error / static_cast<double>(source.Pixels().size()), 6.0) << "mean error per channel";
  }
  EXPECT_EQ(engine::PictureCodec::EncodeJpeg(engine::Texture(), 90), Bytes{});
  EXPECT_EQ(Errors(), 1) << "the empty texture";
}

// The bytes with the frame header's size replaced.
Bytes WithSize(Bytes bytes, int width, int height) {
  for (std::size_t i = 2; i + 9 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] >= 0xC0 && bytes[i + 1] <= 0xC2) {
      bytes[i + 5] = static_cast<std::uint8_t>(height >> 8);
      bytes[i + 6] = static_cast<std::uint8_t>(height);
      bytes[i + 7] = static_cast<std::uint8_t>(width >> 8);
      bytes[i + 8] = static_cast<std::uint8_t>(width);
      return bytes;
    }
  ADD_FAILURE() << "no frame header";
  return bytes;
}

// The bytes with the first `marker` segment's length replaced.
Bytes WithSegmentLength(Bytes bytes, std::uint8_t marker, int length) {
  for (std::size_t i = 2; i + 3 < bytes.size(); ++i)
    if (bytes[i] == 0xFF && bytes[i + 1] == marker) {
      bytes[i + 2] = static_cast<std::uint8_t>(length >> 8);
      bytes[i + 3] = static_cast<std::uint8_t>(length);
      return bytes;
    }
  ADD_FAILURE() << "no such marker";
  return bytes;
}

TEST_F(JpegCodecTest, DamagedBytesAreOneLoggedFailure) {
  const Bytes good = Write(kCases[1]);                      // 301 x 37
  const Bytes progressive = Write(kCases[7]);               // 129 x 71
  ASSERT_FALSE(good.empty());
  ASSERT_FALSE(progressive.empty());
  const auto cut = [](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<long>(n)); };
  struct Damage {
    const char* what;
    Bytes bytes;
  };
  const Damage damages[] = {
      {"the start of image alone", Bytes{0xFF, 0xD8, 0xFF}},
      {"cut inside the headers", cut(good, 100)},
      {"cut in half", cut(good, good.size() / 2)},
      {"cut before its end", cut(good, good.size() - 2)},
      {"a progressive picture cut in half", cut(progressive, progressive.size() / 2)},
      {"a frame header of no length", WithSegmentLength(good, 0xC0, 0)},
      {"a quantisation table running past the end", WithSegmentLength(good, 0xDB, 0xFFFF)},
      {"zero width", WithSize(good, 0, 37)},
      {"zero height", WithSize(good, 301, 0)},
      {"wider than any picture", WithSize(good, 20000, 37)},
      {"more pixels than any picture may have", WithSize(good, 16384, 2048)},
      {"the largest size the format states", WithSize(good, 65535, 65535)},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    const int before = Errors();
    EXPECT_EQ(engine::PictureCodec::Decode(d.bytes, "p", "hurt.jpg"), nullptr);
    EXPECT_EQ(Errors(), before + 1);
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("hurt.jpg"), std::string::npos);
  }
  EXPECT_NE(engine::PictureCodec::Decode(good, "p", "whole.jpg"), nullptr) << "the undamaged picture decodes";
}

}  // namespace
}  // namespace assettest
