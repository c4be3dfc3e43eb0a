/*
 * Turns RGBA pixels into a small header plus one zstd frame, and back without loss. Encode drops
 * alpha when every pixel is opaque, tries each filter at a cheap level and packs the winner at the
 * level asked. Decode checks the header and the frame's stated size before it allocates the
 * texture, decompresses into the texture's own buffer and undoes the filter there. Filtered and
 * the two undo functions must stay exact inverses, including what they do at the first column and
 * first row, or pictures already packed would decode wrongly.
 */
#include "engine/assets/PackedPicture.h"

#include <zstd.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <cstring>

#include "engine/assets/PictureCodec.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// A plain char array with no terminator, so sizeof is 4 and can be used for both the comparison
// and the copy.
constexpr char kMagic[4] = {'P', 'X', 'Z', '1'};
// These values are written into the header, so renumbering them breaks existing pictures. Decode
// refuses anything above kUp, so a filter added after it needs that check changed as well.
enum Filter : std::uint8_t { kNone = 0, kLeft = 1, kUp = 2 };
// The filter is picked by how small each comes out at this cheap level;
// only the winner is packed at the level asked.
constexpr int kTrialLevel = 3;

// The loads and stores go through memcpy because pixel pointers carry no alignment promise for
// wider types. They use the machine's byte order, unlike LittleEndian below.
std::uint32_t Load32(const std::uint8_t* p) {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void Store32(std::uint8_t* p, std::uint32_t v) { std::memcpy(p, &v, 4); }
std::uint64_t Load64(const std::uint8_t* p) {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}
void Store64(std::uint8_t* p, std::uint64_t v) { std::memcpy(p, &v, 8); }

// Byte-wise addition (mod 256 in each byte) of whole words: no carry
// crosses from one byte into the next.
template <typename W>
W AddBytes(W a, W b) {
  // The low seven bits of each byte are added where a carry can only reach that byte's own top
  // bit, and the top bits are then joined in by xor. For one byte, 0xFF + 0x02: 0x7F + 0x02 =
  // 0x81, xor 0x80 gives 0x01, which is 257 mod 256. For a 32-bit W the casts cut both masks to
  // four bytes.
  constexpr W kLow = static_cast<W>(0x7f7f7f7f7f7f7f7full), kHigh = static_cast<W>(0x8080808080808080ull);
  return ((a & kLow) + (b & kLow)) ^ ((a ^ b) & kHigh);
}

// Built from shifts so that the header reads the same on any machine: bytes 0, 1, 0, 0 give 256.
// PutLittleEndian is its inverse.
std::uint32_t LittleEndian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
void PutLittleEndian(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// ---- Undoing the filters. RGBA pixels are undone where they were
// decompressed. RGB pixels were decompressed into the last three quarters
// of the texture's own buffer and are spread to RGBA from the front: pixel i
// is read (from 3/4 of the way along plus 3i) before pixel i is written (at
// 4i), and no write reaches a byte not yet read.

void UndoRgba(std::uint8_t* px, std::size_t width, std::size_t height, std::uint8_t filter) {
  // Filter 0 matches neither branch, since its pixels are already final.
  const std::size_t row = width * 4;
  if (filter == kLeft) {
    for (std::size_t y = 0; y < height; ++y) {
      std::uint8_t* p = px + y * row;
      std::uint32_t left = 0;
      std::size_t x = 0;
#if defined(__SSE2__)
      // Four pixels at a time: a running sum within the vector (each pixel
      // plus the ones before it), plus the last pixel of the vector before.
      __m128i carry = _mm_setzero_si128();
      for (; x + 4 <= width; x += 4, p += 16) {
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // With stored pixels a, b, c, d, this step gives a, a+b, b+c, c+d, and the next gives a,
        // a+b, a+b+c, a+b+c+d. Adding the carry then continues the sum from the previous four
        // pixels.
        v = _mm_add_epi8(v, _mm_slli_si128(v, 4));
        v = _mm_add_epi8(v, _mm_slli_si128(v, 8));
        v = _mm_add_epi8(v, carry);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
        carry = _mm_shuffle_epi32(v, _MM_SHUFFLE(3, 3, 3, 3));
      }
      // All four lanes of the carry hold the last finished pixel, so the lowest one seeds the
      // scalar loop. In a row narrower than four pixels it is still zero, as a row's start needs.
      left = static_cast<std::uint32_t>(_mm_cvtsi128_si32(carry));
#endif
      for (; x < width; ++x, p += 4) {
        left = AddBytes(left, Load32(p));
        Store32(p, left);
      }
    }
  } else if (filter == kUp) {
    // The first row was stored unchanged, so the work starts at row 1. Rows must go top to bottom,
    // because each adds the already restored row above it.
    for (std::size_t y = 1; y < height; ++y) {
      std::uint8_t* cur = px + y * row;
      const std::uint8_t* above = cur - row;
      std::size_t i = 0;
#if defined(__SSE2__)
      for (; i + 16 <= row; i += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(above + i));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cur + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(cur + i), _mm_add_epi8(a, c));
      }
#endif
      // Takes what the vector loop left, or the whole row without SSE2. A row is a multiple of 4
      // bytes, so at most one pixel remains for the last loop: width 7 is 28 bytes, done as 16 + 8
      // + 4.
      for (; i + 8 <= row; i += 8) Store64(cur + i, AddBytes(Load64(above + i), Load64(cur + i)));
      for (; i < row; i += 4) Store32(cur + i, AddBytes(Load32(above + i), Load32(cur + i)));
    }
  }
}

// The masks do the mod 256 step, so callers may pass sums that have run past 255. Red sits in the
// lowest byte, which Store32 puts first in memory on a little-endian machine.
std::uint32_t Opaque(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16) | 0xFF000000u;
}

void SpreadRgb(std::uint8_t* px, std::size_t width, std::size_t height, std::uint8_t filter) {
  // The RGB bytes start one quarter into the buffer: a 2x2 picture has 16 bytes, with its RGB in
  // bytes 4 to 15. Pixel i is read at width * height + 3i and written at 4i, so the writing only
  // catches up at the last pixel, whose three bytes are read before its store.
  const std::uint8_t* src = px + width * height;
  std::uint8_t* dst = px;
  const std::size_t row = width * 4;
  for (std::size_t y = 0; y < height; ++y) {
    if (filter == kLeft) {
      // Sums run across the row without being cut to a byte; even 16384 pixels of 255 stay far
      // below the 32-bit limit, and Opaque keeps only the low byte.
      std::uint32_t r = 0, g = 0, b = 0;
      for (std::size_t x = 0; x < width; ++x, src += 3, dst += 4) {
        r += src[0];
        g += src[1];
        b += src[2];
        Store32(dst, Opaque(r, g, b));
      }
    } else if (filter == kUp && y > 0) {
      for (std::size_t x = 0; x < width; ++x, src += 3, dst += 4) {
        // Reads the row above from the finished RGBA output, not from the packed source, which may
        // already be overwritten.
        const std::uint8_t* above = dst - row;
        const std::uint32_t r = src[0] + above[0], g = src[1] + above[1], b = src[2] + above[2];
        Store32(dst, Opaque(r, g, b));
      }
    } else {
      for (std::size_t x = 0; x < width; ++x, src += 3, dst += 4) Store32(dst, Opaque(src[0], src[1], src[2]));
    }
  }
}

// ---- Packing.

std::vector<std::uint8_t> Filtered(const std::uint8_t* rgba, std::size_t width, std::size_t height, int channels,
                                   std::uint8_t filter) {
  const auto ch = static_cast<std::size_t>(channels);
  std::vector<std::uint8_t> out(width * height * ch);
  for (std::size_t y = 0; y < height; ++y)
    for (std::size_t x = 0; x < width; ++x) {
      const std::uint8_t* p = rgba + (y * width + x) * 4;
      // The neighbour comes from the original pixels, which are the same values the decoder will
      // have restored by then. With no neighbour the byte is stored unchanged. Differences wrap: 5
      // after 250 is stored as 11, and 250 + 11 wraps back to 5.
      const std::uint8_t* pred = filter == kLeft && x > 0 ? p - 4 : filter == kUp && y > 0 ? p - width * 4 : nullptr;
      std::uint8_t* o = out.data() + (y * width + x) * ch;
      for (std::size_t c = 0; c < ch; ++c) o[c] = static_cast<std::uint8_t>(p[c] - (pred ? pred[c] : 0));
    }
  return out;
}

// One deleter for both kinds of zstd context; the overload is chosen by the pointer type.
struct ContextFree {
  void operator()(ZSTD_CCtx* c) const { ZSTD_freeCCtx(c); }
  void operator()(ZSTD_DCtx* d) const { ZSTD_freeDCtx(d); }
};

// Compressed bytes, or empty when zstd failed.
std::vector<std::uint8_t> Compress(ZSTD_CCtx* cctx, const std::vector<std::uint8_t>& data, int level) {
  // The context is reused for several packings, so it is reset first and nothing set for an
  // earlier call carries over.
  ZSTD_CCtx_reset(cctx, ZSTD_reset_session_and_parameters);
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_compressionLevel, level);
  // The checksum lets decompression report damaged pixels, and the content size is what Decode
  // compares with the header, so a frame without it would be refused.
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_checksumFlag, 1);
  ZSTD_CCtx_setParameter(cctx, ZSTD_c_contentSizeFlag, 1);
  std::vector<std::uint8_t> out(ZSTD_compressBound(data.size()));
  const std::size_t n = ZSTD_compress2(cctx, out.data(), out.size(), data.data(), data.size());
  if (ZSTD_isError(n)) return {};
  out.resize(n);
  return out;
}

// One decompression context per thread, kept: making one costs more than
// decoding a small picture.
ZSTD_DCtx* ThreadContext() {
  // The thread keeps ownership and frees the context when it ends, so callers must neither free
  // the pointer nor hand it to another thread. Null if zstd could not create it.
  thread_local std::unique_ptr<ZSTD_DCtx, ContextFree> context(ZSTD_createDCtx());
  return context.get();
}

}  // namespace

bool PackedPicture::Is(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kMagic && std::memcmp(bytes.data(), kMagic, sizeof kMagic) == 0;
}

std::vector<std::uint8_t> PackedPicture::Encode(const Texture& texture, int level) {
  if (texture.Width() <= 0 || texture.Height() <= 0) {
    Log::Error(Format("Cannot pack picture \"{0}\": empty texture", texture.Name()));
    return {};
  }
  const auto width = static_cast<std::size_t>(texture.Width()), height = static_cast<std::size_t>(texture.Height());
  const std::uint8_t* px = texture.Pixels().data();
  bool opaque = true;
  // Looks at alpha bytes only and stops at the first that isn't 0xFF; a single such pixel makes
  // the whole picture keep four channels.
  for (std::size_t i = 3; i < width * height * 4 && opaque; i += 4) opaque = px[i] == 0xFF;
  const int channels = opaque ? 3 : 4;

  std::unique_ptr<ZSTD_CCtx, ContextFree> cctx(ZSTD_createCCtx());
  if (!cctx) {
    Log::Error(Format("Cannot pack picture \"{0}\": out of memory", texture.Name()));
    return {};
  }
  std::uint8_t best = kNone;
  std::size_t bestSize = 0;
  std::vector<std::uint8_t> bestData;
  for (std::uint8_t filter : {kNone, kLeft, kUp}) {
    std::vector<std::uint8_t> data = Filtered(px, width, height, channels, filter);
    const std::size_t size = Compress(cctx.get(), data, kTrialLevel).size();
    if (size == 0) continue;
    // The strict comparison lets the earlier filter win a tie, which keeps the output repeatable.
    // What is kept is the filtered data, not the trial's compressed bytes, since it is packed
    // again below.
    if (bestData.empty() || size < bestSize) {
      best = filter;
      bestSize = size;
      bestData = std::move(data);
    }
  }
  std::vector<std::uint8_t> frame = bestData.empty() ? bestData : Compress(cctx.get(), bestData, level);
  if (frame.empty()) {
    Log::Error(Format("Cannot pack picture \"{0}\": the pixels did not compress", texture.Name()));
    return {};
  }
  // Filled with zeros because header bytes 14 and 15 are never written below, and Decode refuses a
  // picture where they aren't zero.
  std::vector<std::uint8_t> out(kHeaderSize + frame.size(), 0);
  std::memcpy(out.data(), kMagic, sizeof kMagic);
  PutLittleEndian(out.data() + 4, static_cast<std::uint32_t>(width));
  PutLittleEndian(out.data() + 8, static_cast<std::uint32_t>(height));
  out[12] = static_cast<std::uint8_t>(channels);
  out[13] = best;
  std::memcpy(out.data() + kHeaderSize, frame.data(), frame.size());
  return out;
}

std::shared_ptr<Texture> PackedPicture::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                               std::string_view what) {
  auto fail = [&](std::string_view why) {
    Log::Error(Format("Picture {0}: {1}", what, why));
    return nullptr;
  };
  if (!Is(bytes)) return fail("not a packed picture");
  if (bytes.size() < kHeaderSize) return fail("packed picture cut short in its header");
  const std::uint32_t w = LittleEndian(bytes.data() + 4), h = LittleEndian(bytes.data() + 8);
  const std::uint8_t channels = bytes[12], filter = bytes[13];
  // Checked before anything is allocated, so a damaged header can't ask for a huge texture. Both
  // sides can pass alone and still fail together, and the product is taken in 64 bits so it can't
  // wrap.
  if (w == 0 || h == 0 || w > static_cast<std::uint32_t>(PictureCodec::kMaxSide) ||
      h > static_cast<std::uint32_t>(PictureCodec::kMaxSide) ||
      std::int64_t{w} * std::int64_t{h} > PictureCodec::kMaxPixels) {
    Log::Error(Format("Picture {0}: unusable size {1}x{2}", what, w, h));
    return nullptr;
  }
  if ((channels != 3 && channels != 4) || filter > kUp || bytes[14] != 0 || bytes[15] != 0)
    return fail(Format("packed picture of an unknown layout ({0} channels, filter {1})", int{channels}, int{filter}));
  const std::span<const std::uint8_t> frame = bytes.subspan(kHeaderSize);
  const std::size_t pixels = std::size_t{w} * h, expected = pixels * channels;
  const unsigned long long stated = ZSTD_getFrameContentSize(frame.data(), frame.size());
  if (stated == ZSTD_CONTENTSIZE_ERROR) return fail("packed picture's pixel data is not a zstd frame");
  // Also catches a frame that states no size, since that special value never equals `expected`.
  // Past this point the frame claims exactly the bytes the target has room for.
  if (stated != expected)
    return fail(Format("packed picture's pixel data holds {0} bytes, its size needs {1}",
                       stated == ZSTD_CONTENTSIZE_UNKNOWN ? std::string("an unstated number of")
                                                          : std::to_string(stated),
                       expected));
  // Gives the length of the first frame only, so any difference from the bytes at hand means
  // something follows it.
  const std::size_t frameSize = ZSTD_findFrameCompressedSize(frame.data(), frame.size());
  if (ZSTD_isError(frameSize)) return fail("packed picture cut short");
  if (frameSize != frame.size()) return fail("packed picture has bytes after its pixel data");
  ZSTD_DCtx* dctx = ThreadContext();
  if (!dctx) return fail("out of memory");

  // Every byte is written below before the texture is handed out; a failed
  // decode drops it.
  auto texture = std::make_shared<Texture>();
  texture->SetName(std::move(name));
  texture->ResizeForOverwrite(static_cast<int>(w), static_cast<int>(h));
  std::uint8_t* px = texture->MutablePixels().data();
  // RGB data goes to the end of the buffer, where SpreadRgb expects it: for 2x2, 12 bytes from
  // offset 4 fill the 16-byte buffer exactly.
  std::uint8_t* target = channels == 4 ? px : px + pixels;
  const std::size_t n = ZSTD_decompressDCtx(dctx, target, expected, frame.data(), frame.size());
  if (ZSTD_isError(n)) return fail(Format("packed picture's pixel data is damaged: {0}", ZSTD_getErrorName(n)));
  if (n != expected) return fail("packed picture's pixel data is short");
  if (channels == 4) {
    UndoRgba(px, w, h, filter);
  } else {
    SpreadRgb(px, w, h, filter);
    // Holds because SpreadRgb has just given every pixel alpha 0xFF.
    texture->MarkOpaque();
  }
  return texture;
}

}  // namespace engine
