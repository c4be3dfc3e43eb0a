/*
 * Runs pictures through engine::PictureCodec's PNG writer and reader and compares pixels, row
 * filters and logged errors. Textures from Make go out through EncodePng and back through Decode,
 * while RowFilters unpacks the written bytes with zlib to see how the rows were stored.
 * HandMadePng builds files without the engine's writer, so a mistake shared by writer and reader
 * can't cancel itself out. The code that walks chunks relies on the PNG layout of big-endian
 * length, type, body and CRC. The tests share the picture table, and the last one also resets the
 * log's counts before each decode.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "engine/assets/PictureCodec.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using assettest::Make;
using assettest::PictureCase;

// Needs four readable bytes at p. The first three are widened before shifting, so a top byte of
// 0x80 or more doesn't land in the sign bit of an int. 00 00 01 2C gives 300.
std::uint32_t Be32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The filter byte that starts each row of a non-interlaced RGBA8 PNG.
std::vector<int> RowFilters(const Bytes& png, int width, int height) {
  // PNG lets one zlib stream be split over several IDAT chunks, so the bodies are joined before
  // anything is inflated.
  Bytes idat;
  // Starts behind the 8-byte signature. Twelve is what a chunk takes besides its body: length,
  // type and CRC, four bytes each.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = Be32(&png[at]);
    if (std::memcmp(&png[at + 4], "IDAT", 4) == 0) idat.insert(idat.end(), &png[at + 8], &png[at + 8 + length]);
    at += 12 + length;
  }
  // Each row is one filter byte and then its pixels: 17 x 9 gives 9 * (1 + 68) = 621 bytes.
  Bytes raw(static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width) * 4));
  // Goes into uncompress as the room available and comes back as the bytes written, so the second
  // check below catches a stream that ends early.
  uLongf size = raw.size();
  EXPECT_EQ(uncompress(raw.data(), &size, idat.data(), idat.size()), Z_OK);
  EXPECT_EQ(size, raw.size());
  std::vector<int> filters;
  for (int y = 0; y < height; ++y) filters.push_back(raw[static_cast<std::size_t>(y) * (1 + width * 4)]);
  return filters;
}

// Pictures the packer writes: flat, gradients, noise that tempts the
// predicting filters, hard transparency edges, odd sizes.
const PictureCase kCases[] = {
    {"one pixel", 1, 1, [](int, int) { return 0x80402010u; }},
    {"flat opaque", 17, 9, [](int, int) { return 0xFF336699u; }},
    {"gradient", 300, 120,
     [](int x, int y) { return 0xFF000000u | static_cast<std::uint32_t>((x & 255) | ((y & 255) << 8) | (((x + y) & 255) << 16)); }},
    {"noise with alpha", 63, 47, assettest::Noise},
    {"transparent edges", 40, 40, [](int x, int y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) < 200 ? 0xFF20C0E0u : 0u; }},
};

TEST(PngCodecTest, WrittenPicturesDecodeToTheirSourcePixelsExactly) {
  for (const PictureCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const engine::Texture source = Make(c);
    const Bytes png = engine::PictureCodec::EncodePng(source);
    ASSERT_FALSE(png.empty());
    auto back = engine::PictureCodec::Decode(png, "back", c.what);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Name(), "back");
    ASSERT_EQ(back->Width(), c.width);
    ASSERT_EQ(back->Height(), c.height);
    EXPECT_TRUE(back->Pixels() == source.Pixels()) << "a pixel changed on the way through the file";
  }
}

TEST(PngCodecTest, WrittenRowsUseOnlyFiltersThatUndoCheaply) {
  for (const PictureCase& c : kCases) {
    SCOPED_TRACE(c.what);
    const Bytes png = engine::PictureCodec::EncodePng(Make(c));
    // 33 bytes are the signature (8) and the whole IHDR chunk (25). The IHDR body starts at 16,
    // which puts the colour type at 16 + 9 = 25 and the interlace method at 16 + 12 = 28.
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png[25], 6) << "RGBA";
    EXPECT_EQ(png[28], 0) << "not interlaced";
    // 0, 1 and 2 are None, Sub and Up, which need at most one neighbouring byte. Average (3) and
    // Paeth (4) combine several and are refused.
    for (int f : RowFilters(png, c.width, c.height)) EXPECT_TRUE(f == 0 || f == 1 || f == 2) << "row filter " << f;
  }
}

// A PNG made by hand (not by our writer): 8-bit, colour type `type` with
// `channels` bytes a pixel, rows unfiltered, Adam7-interlaced when asked.
Bytes HandMadePng(int width, int height, int type, int channels, bool interlaced, const Bytes& samples) {
  const auto be32 = [](Bytes& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>(v >> s));
  };
  // The length counts the body alone, while the CRC covers type and body but not the length. That
  // is why the two are joined in `typed` first.
  const auto chunk = [&](Bytes& out, const char* tag, const Bytes& body) {
    be32(out, static_cast<std::uint32_t>(body.size()));
    Bytes typed(tag, tag + 4);
    typed.insert(typed.end(), body.begin(), body.end());
    out.insert(out.end(), typed.begin(), typed.end());
    be32(out, static_cast<std::uint32_t>(crc32(0, typed.data(), static_cast<uInt>(typed.size()))));
  };
  // First column and row of a pass, and the steps between its pixels. A plain picture is a single
  // pass with steps of 1, so one loop serves both layouts.
  struct Pass {
    int x0, y0, dx, dy;
  };
  const Pass whole[] = {{0, 0, 1, 1}};
  const Pass adam7[] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4}, {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};
  Bytes raw;
  for (const Pass& p : interlaced ? std::span<const Pass>(adam7) : std::span<const Pass>(whole)) {
    // A pass without pixels must add nothing, not even filter bytes. For a 1 x 1 picture only the
    // first pass counts and raw is 1 + 4 = 5 bytes; without the column check the second pass,
    // starting at x = 4, would add a stray filter byte.
    if (p.x0 >= width || p.y0 >= height) continue;
    for (int y = p.y0; y < height; y += p.dy) {
      raw.push_back(0);
      for (int x = p.x0; x < width; x += p.dx) {
        const std::size_t at = (static_cast<std::size_t>(y) * width + x) * channels;
        raw.insert(raw.end(), samples.begin() + at, samples.begin() + at + channels);
      }
    }
  }
  uLongf packedSize = compressBound(raw.size());
  Bytes packed(packedSize);
  EXPECT_EQ(compress(packed.data(), &packedSize, raw.data(), raw.size()), Z_OK);
  packed.resize(packedSize);
  Bytes header;
  be32(header, static_cast<std::uint32_t>(width));
  be32(header, static_cast<std::uint32_t>(height));
  // In order: bit depth, colour type, compression method, filter method and interlace method.
  header.insert(header.end(), {8, static_cast<std::uint8_t>(type), 0, 0, static_cast<std::uint8_t>(interlaced ? 1 : 0)});
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", packed);
  chunk(png, "IEND", {});
  return png;
}

// Pictures from other writers: interlaced ones arrive in seven sparse
// passes, grey ones are widened, and every byte of the result is set.
TEST(PngCodecTest, PicturesFromOtherWritersDecodeToEveryPixel) {
  // `channels` has to agree with the PNG colour type: 4 for type 6 (RGBA), 3 for type 2 (RGB) and
  // 1 for type 0 (grey).
  struct Shape {
    const char* what;
    int width, height, type, channels;
    bool interlaced;
  };
  const Shape shapes[] = {
      {"interlaced RGBA", 13, 11, 6, 4, true},   {"interlaced RGB", 9, 17, 2, 3, true},
      {"interlaced one pixel", 1, 1, 6, 4, true}, {"grey", 7, 5, 0, 1, false},
      {"RGB", 21, 3, 2, 3, false},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    Bytes samples(static_cast<std::size_t>(s.width) * s.height * s.channels);
    // 37 is odd, so the bytes run through all 256 values before repeating (11, 48, 85, ...), and a
    // shifted or swapped sample shows up.
    for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::uint8_t>(i * 37 + 11);
    auto back = engine::PictureCodec::Decode(HandMadePng(s.width, s.height, s.type, s.channels, s.interlaced, samples),
                                             "x", s.what);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->Width(), s.width);
    ASSERT_EQ(back->Height(), s.height);
    // Stops the test before the loop below indexes four bytes for each pixel.
    ASSERT_EQ(back->Pixels().size(), static_cast<std::size_t>(s.width) * s.height * 4);
    int wrong = 0;
    for (int i = 0; i < s.width * s.height; ++i) {
      const std::uint8_t* in = &samples[static_cast<std::size_t>(i) * s.channels];
      const std::uint8_t* out = &back->Pixels()[static_cast<std::size_t>(i) * 4];
      // Grey is copied into all three colours and a missing alpha becomes 255: a grey sample of 11
      // should come back as 11, 11, 11, 255.
      const std::uint8_t want[4] = {in[0], s.channels >= 3 ? in[1] : in[0], s.channels >= 3 ? in[2] : in[0],
                                    s.channels == 4 ? in[3] : std::uint8_t{255}};
      if (std::memcmp(out, want, 4) != 0) ++wrong;
    }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(PngCodecTest, ACutOrDamagedPictureIsALoggedFailure) {
  const Bytes good = engine::PictureCodec::EncodePng(Make(kCases[3]));
  struct Damage {
    const char* what;
    Bytes bytes;
  };
  Bytes flipped = good;
  flipped[flipped.size() / 2] ^= 0x5A;  // inside the picture data: its checksum no longer matches
  Bytes noData = good;
  // The data chunk's type renamed to one nobody reads: no picture data at all.
  for (std::size_t at = 8; at + 12 <= noData.size(); at += 12 + Be32(&noData[at]))
    if (std::memcmp(&noData[at + 4], "IDAT", 4) == 0) std::memcpy(&noData[at + 4], "xDAT", 4);
  const Damage cases[] = {{"a flipped byte", flipped}, {"no data chunk", noData}};
  for (const Damage& d : cases) {
    SCOPED_TRACE(d.what);
    // Cleared for each case, so the count of one belongs to this decode alone and a second line
    // for the same damage would fail too.
    engine::Log::ResetCounts();
    EXPECT_FALSE(engine::PictureCodec::Decode(d.bytes, "x", d.what));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1);
  }
}

}  // namespace
