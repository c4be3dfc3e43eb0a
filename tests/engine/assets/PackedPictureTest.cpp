// The packer's own picture format: what it writes decodes to the source
// pixels exactly, a file made by hand to the documented layout decodes with
// every channel count and filter, and damaged files are logged, failed loads
// that leave the rest of their bundle loading.
#include <zstd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "AssetFixture.h"
#include "TestPictures.h"
#include "engine/assets/PackedPicture.h"

namespace assettest {
namespace {

using engine::PackedPicture;

using Case = PictureCase;

// Two tests lean on the form of this table. The damage test takes row 5 by its index, so a new row
// belongs at the end, and the size test skips a row whose name contains "noise", so a row that
// can't shrink needs that word in its name.
const Case kCases[] = {
    {"one opaque pixel", 1, 1, [](int, int) { return 0xFF102030u; }},
    {"one see-through pixel", 1, 1, [](int, int) { return 0x80402010u; }},
    {"flat RGB, odd width", 17, 9, [](int, int) { return 0xFF336699u; }},
    {"RGB gradient, odd width", 301, 37,
     [](int x, int y) {
       // The masks make a channel wrap instead of spilling into the next one: at x = 300 red is
       // 300 & 255 = 44. Green stops at 36 * 7 = 252, so it never wraps at this height.
       return 0xFF000000u | static_cast<std::uint32_t>((x & 255) | ((y * 7 & 255) << 8) | (((x + y) & 255) << 16));
     }},
    {"RGB noise", 63, 47, [](int x, int y) { return Noise(x, y) | 0xFF000000u; }},
    {"RGBA noise", 63, 47, Noise},
    {"RGBA vertical gradient, one column", 1, 200,
     [](int, int y) { return static_cast<std::uint32_t>(y) << 24 | 0x00FF00FFu; }},
    {"RGBA one row", 333, 1, [](int x, int) { return static_cast<std::uint32_t>(x * 0x01030507u); }},
    {"transparent edges", 40, 40,
     [](int x, int y) { return (x - 20) * (x - 20) + (y - 20) * (y - 20) < 200 ? 0xFF20C0E0u : 0u; }},
    {"large RGB background", 1280, 720,
     [](int x, int y) {
       // Red and green need no mask at this size: 1279 / 5 = 255 and 719 / 3 = 239 still fit a
       // byte. A wider picture would carry red into green. Blue holds only three bits of noise, so
       // the picture isn't smooth but still packs well.
       return 0xFF000000u | static_cast<std::uint32_t>((x / 5) | ((y / 3) << 8) | ((Noise(x, y) & 7) << 16));
     }},
    {"large RGBA layer", 1023, 769,
     [](int x, int y) { return ((x ^ y) & 64 ? 0xFF000000u : 0x40000000u) | (Noise(x / 8, y / 8) & 0xFFFFFFu); }},
};

bool Opaque(const engine::Texture& t) {
  // Starts on the first alpha byte and steps a whole RGBA pixel, so colour bytes are never looked
  // at. A texture with no pixels counts as opaque.
  for (std::size_t i = 3; i < t.Pixels().size(); i += 4)
    if (t.Pixels()[i] != 0xFF) return false;
  return true;
}

class PackedPictureTest : public AssetTest {};

TEST_F(PackedPictureTest, PackedPicturesDecodeToTheirSourcePixelsExactly) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const engine::Texture source = Make(c);
    const Bytes packed = PackedPicture::Encode(source);
    // Has to stop the test on failure, because the channel count is read straight from byte 12 of
    // the header below.
    ASSERT_GT(packed.size(), PackedPicture::kHeaderSize);
    // Opaque pictures keep three channels.
    EXPECT_EQ(packed[12], Opaque(source) ? 3 : 4);
    auto decoded = engine::PictureCodec::Decode(packed, "p", "p.pxz");
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->Name(), "p");
    ASSERT_EQ(decoded->Width(), c.width);
    ASSERT_EQ(decoded->Height(), c.height);
    EXPECT_TRUE(decoded->Pixels() == source.Pixels());
    EXPECT_EQ(decoded->IsOpaque(), Opaque(source));
    EXPECT_EQ(PackedPicture::Encode(source), packed) << "the same pixels pack to the same bytes";
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(PackedPictureTest, PackedPicturesComeOutSmallerThanTheirPixels) {
  for (const Case& c : kCases) {
    // Tiny pictures are left out because the header and frame overhead would outweigh their
    // pixels: 17 x 9 is 153 pixels and is skipped, 40 x 40 is 1600 and stays.
    if (c.width * c.height < 1000 || std::string_view(c.what).find("noise") != std::string_view::npos) continue;
    SCOPED_TRACE(c.what);
    const engine::Texture source = Make(c);
    // The bound is one byte a pixel, a quarter of the RGBA size: the 40 x 40 picture has to pack
    // into fewer than 1600 bytes, header included.
    EXPECT_LT(PackedPicture::Encode(source).size(), source.Pixels().size() / 4);
  }
}

// A file made to the documented layout, not by the encoder: every channel
// count with every filter.
Bytes HandMade(const engine::Texture& t, int channels, int filter) {
  const int w = t.Width(), h = t.Height();
  const std::uint8_t* px = t.Pixels().data();
  Bytes raw;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) {
        // The source is RGBA whatever `channels` is, so the step stays 4 bytes. With three
        // channels the inner loop just never reaches alpha.
        const std::uint8_t* p = px + (static_cast<std::size_t>(y) * w + x) * 4;
        // The prediction comes from source pixels, not from bytes already filtered; a decoder has
        // the same values at hand once it has restored the earlier pixels. Column 0 under filter 1
        // and row 0 under filter 2 have no neighbour and are stored as they are.
        int pred = 0;
        if (filter == 1 && x > 0) pred = p[c - 4];
        if (filter == 2 && y > 0) pred = p[static_cast<std::ptrdiff_t>(c) - w * 4];
        // The difference wraps modulo 256 and adding the prediction back undoes it: 10 after 250
        // is stored as 16, and 250 + 16 = 266 wraps to 10 again.
        raw.push_back(static_cast<std::uint8_t>(p[c] - pred));
      }
  ZSTD_CCtx* cctx = ZSTD_createCCtx();
  // Zstandard leaves the checksum out unless asked; with the flag set, the frame ends in four
  // checksum bytes.
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
  Bytes frame(ZSTD_compressBound(raw.size()));
  const std::size_t n = ZSTD_compress2(cctx, frame.data(), frame.size(), raw.data(), raw.size());
  ZSTD_freeCCtx(cctx);
  EXPECT_FALSE(ZSTD_isError(n));
  frame.resize(n);
  // Header offsets, which the damage table below patches by number: magic at 0, width at 4, height
  // at 8, channels at 12, filter at 13, two reserved zero bytes at 14, and the frame from 16 on.
  Bytes out = {'P', 'X', 'Z', '1'};
  // Sizes go in low byte first: a width of 301 becomes 2D 01 00 00.
  for (int v : {w, h})
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  out.push_back(static_cast<std::uint8_t>(channels));
  out.push_back(static_cast<std::uint8_t>(filter));
  out.push_back(0);
  out.push_back(0);
  out.insert(out.end(), frame.begin(), frame.end());
  return out;
}

TEST_F(PackedPictureTest, EveryChannelCountAndFilterOfTheLayoutDecodes) {
  for (const Case& c : kCases) {
    const engine::Texture source = Make(c);
    for (int channels : {3, 4}) {
      // Three channels have no room for alpha, so a see-through source couldn't come back equal.
      // Opaque rows are therefore tried in six forms and the others in three.
      if (channels == 3 && !Opaque(source)) continue;
      for (int filter : {0, 1, 2}) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(channels) + " channels, filter " +
                     std::to_string(filter));
        auto decoded = engine::PictureCodec::Decode(HandMade(source, channels, filter), "p", "p.pxz");
        ASSERT_NE(decoded, nullptr);
        EXPECT_TRUE(decoded->Pixels() == source.Pixels());
      }
    }
  }
  EXPECT_EQ(Errors(), 0);
}

// Works on its own copy, so the caller's bytes stay whole for the next row. It overwrites and
// never changes the length, and at() throws if a patch would run past the end.
Bytes Patched(Bytes b, std::size_t at, std::initializer_list<std::uint8_t> bytes) {
  for (std::uint8_t v : bytes) b.at(at++) = v;
  return b;
}

TEST_F(PackedPictureTest, DamagedPackedPicturesAreLoggedFailedLoads) {
  // The row must have four channels for the "three channels said of four" damage to be a lie. It
  // does, as Noise(0, 0) is 0, which makes the first pixel see-through.
  const engine::Texture source = Make(kCases[5]);  // RGBA noise, 63 x 47
  const Bytes good = PackedPicture::Encode(source);
  ASSERT_FALSE(good.empty());
  Bytes flipped = good;
  // XOR with a nonzero value is sure to change the byte, whatever the encoder put there.
  flipped[good.size() / 2] ^= 0x5A;
  Bytes trailing = good;
  trailing.push_back(0);
  struct Damage {
    const char* what;
    Bytes bytes;
  };
  const std::vector<Damage> damages = {
      {"the magic alone", Bytes(good.begin(), good.begin() + 4)},
      {"cut inside the header", Bytes(good.begin(), good.begin() + 11)},
      {"the header alone", Bytes(good.begin(), good.begin() + 16)},
      {"cut inside the frame header", Bytes(good.begin(), good.begin() + 20)},
      {"cut inside the pixels", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2))},
      {"cut before the checksum", Bytes(good.begin(), good.end() - 4)},
      {"a byte of the pixels changed", flipped},
      {"bytes after the frame", trailing},
      {"zero width", Patched(good, 4, {0, 0, 0, 0})},
      {"wider than stated in the frame", Patched(good, 4, {64, 0, 0, 0})},
      {"narrower than stated in the frame", Patched(good, 4, {62, 0, 0, 0})},
      {"absurd size", Patched(good, 4, {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F})},
      {"more pixels than any picture may have", Patched(good, 4, {0x00, 0x40, 0, 0, 0x00, 0x40, 0, 0})},
      {"three channels said of four", Patched(good, 12, {3})},
      {"five channels", Patched(good, 12, {5})},
      {"an unknown filter", Patched(good, 13, {3})},
      {"reserved bytes set", Patched(good, 14, {1})},
      {"no frame magic", Patched(good, 16, {0, 0, 0, 0})},
  };
  for (const Damage& d : damages) {
    SCOPED_TRACE(d.what);
    // Taken anew for each row, so the check below demands exactly one more error line for this
    // file, not a total for the loop.
    const int before = Errors();
    EXPECT_EQ(engine::PictureCodec::Decode(d.bytes, "p", "hurt.pxz"), nullptr);
    EXPECT_EQ(Errors(), before + 1);
    EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("hurt.pxz"), std::string::npos);
  }

  // In a bundle, each damaged entry fails alone; the whole one beside them loads.
  std::vector<Entry> entries = {{"whole.pxz", good, false}};
  // The index in the name lets the loop below ask for each entry by its stem, such as "hurt0". The
  // last field alternates so that damaged entries occur with both of its values.
  for (std::size_t i = 0; i < damages.size(); ++i)
    entries.push_back({"hurt" + std::to_string(i) + ".pxz", damages[i].bytes, i % 2 == 0});
  engine::AssetBundle* b = engine::AssetBundle::LoadFromMemory(Zip(entries), "image/hurt");
  ASSERT_NE(b, nullptr);
  for (std::size_t i = 0; i < damages.size(); ++i) {
    SCOPED_TRACE(damages[i].what);
    const int before = Errors();
    EXPECT_EQ(b->LoadAsset("hurt" + std::to_string(i)), nullptr);
    // Only a rise is asked for here, while the direct decode above must log exactly one line.
    EXPECT_GT(Errors(), before);
  }
  // Loaded last, after every damaged entry has failed, so it also shows that those failures left
  // the bundle usable.
  engine::Asset* whole = b->LoadAsset("whole");
  ASSERT_NE(whole, nullptr);
  EXPECT_TRUE(whole->Get<engine::Texture>()->Pixels() == source.Pixels());
}

}  // namespace
}  // namespace assettest
