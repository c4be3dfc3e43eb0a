#include "engine/assets/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>

#include "engine/assets/PackedPicture.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

// The image library makes the whole surface before it decodes a row, so a
// header's size is checked against these first.
constexpr int kMaxSide = PictureCodec::kMaxSide;
constexpr std::int64_t kMaxPixels = PictureCodec::kMaxPixels;

void EnsureImageLibrary() {
  static bool done = [] {
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    return true;
  }();
  (void)done;
}

// An RWops that appends everything written to a byte vector.
struct VectorSink {
  std::vector<std::uint8_t>* out;
  std::size_t pos = 0;
};

size_t SinkWrite(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
  auto* sink = static_cast<VectorSink*>(ctx->hidden.unknown.data1);
  if (size == 0 || num == 0) return 0;
  std::size_t n = size * num;
  if (sink->pos + n > sink->out->size()) sink->out->resize(sink->pos + n);
  std::memcpy(sink->out->data() + sink->pos, ptr, n);
  sink->pos += n;
  return num;
}

Sint64 SinkSeek(SDL_RWops* ctx, Sint64 offset, int whence) {
  auto* sink = static_cast<VectorSink*>(ctx->hidden.unknown.data1);
  Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? static_cast<Sint64>(sink->pos)
                                                                   : static_cast<Sint64>(sink->out->size());
  Sint64 to = base + offset;
  if (to < 0) return -1;
  sink->pos = static_cast<std::size_t>(to);
  return to;
}

Sint64 SinkSize(SDL_RWops* ctx) {
  return static_cast<Sint64>(static_cast<VectorSink*>(ctx->hidden.unknown.data1)->out->size());
}

size_t SinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int SinkClose(SDL_RWops* ctx) {
  SDL_FreeRW(ctx);
  return 0;
}

// The texture as an SDL surface over its own pixels (no copy).
SDL_Surface* SurfaceOver(const Texture& t) {
  if (t.Width() <= 0 || t.Height() <= 0) return nullptr;
  return SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(t.Pixels().data()), t.Width(), t.Height(), 32,
                                            t.Width() * 4, SDL_PIXELFORMAT_RGBA32);
}

template <typename Save>
std::vector<std::uint8_t> Encode(const Texture& texture, const char* what, Save save) {
  EnsureImageLibrary();
  SDL_Surface* s = SurfaceOver(texture);
  if (!s) {
    Log::Error(Format("Cannot encode {0} \"{1}\": empty texture", what, texture.Name()));
    return {};
  }
  std::vector<std::uint8_t> out;
  VectorSink sink{&out};
  SDL_RWops* rw = SDL_AllocRW();
  rw->type = SDL_RWOPS_UNKNOWN;
  rw->hidden.unknown.data1 = &sink;
  rw->size = SinkSize;
  rw->seek = SinkSeek;
  rw->read = SinkRead;
  rw->write = SinkWrite;
  rw->close = SinkClose;
  int rc = save(s, rw);
  SDL_FreeSurface(s);
  if (rc != 0) {
    Log::Error(Format("Cannot encode {0} \"{1}\": {2}", what, texture.Name(), IMG_GetError()));
    return {};
  }
  return out;
}

// Whether every chunk of a PNG lies within the bytes, up to its end chunk.
// The image library's reader ignores a read that comes up short, so libpng
// would go on reading the last bytes it was given: a chunk whose length runs
// past the end, or a file cut off before its end chunk, could make it read
// the same chunk for ever.
bool PngChunksFit(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kSignature = 8, kFrame = 12;  // length, type, CRC
  if (bytes.size() < kSignature) return false;
  std::size_t at = kSignature;
  while (bytes.size() - at >= kFrame) {
    const std::uint32_t length = (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
                                 (std::uint32_t{bytes[at + 2]} << 8) | std::uint32_t{bytes[at + 3]};
    if (length > bytes.size() - at - kFrame) return false;
    if (std::memcmp(bytes.data() + at + 4, "IEND", 4) == 0) return true;
    at += kFrame + length;
  }
  return false;
}

std::uint32_t BigEndian(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

struct PictureSize {
  std::int64_t width = 0, height = 0;
};

// The size a PNG's header chunk states (always the first chunk).
std::optional<PictureSize> PngSize(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 24 || std::memcmp(bytes.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  return PictureSize{BigEndian(bytes.data() + 16, 4), BigEndian(bytes.data() + 20, 4)};
}

// The size the first frame header of a JPEG states, found as the decoder
// finds it: bytes before a marker are skipped, as are fill bytes; none when
// the scan or the end of the image comes first.
std::optional<PictureSize> JpegSize(std::span<const std::uint8_t> bytes) {
  std::size_t at = 2;  // past the start of image
  while (at < bytes.size()) {
    if (bytes[at] != 0xFF) {
      ++at;
      continue;
    }
    while (at < bytes.size() && bytes[at] == 0xFF) ++at;
    if (at >= bytes.size()) break;
    const std::uint8_t marker = bytes[at++];
    if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7)) continue;
    if (marker == 0xD9 || marker == 0xDA) break;  // end of image, start of scan
    if (bytes.size() - at < 2) break;
    const std::size_t length = BigEndian(bytes.data() + at, 2);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      if (length < 7 || bytes.size() - at < 7) break;
      return PictureSize{BigEndian(bytes.data() + at + 5, 2), BigEndian(bytes.data() + at + 3, 2)};
    }
    at += length;
  }
  return std::nullopt;
}

// ---- PNG through libpng itself: rows decode straight into the texture's
// pixels, and the writer picks filters that undo cheaply.

struct PngJob {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;
  std::vector<std::uint8_t>* out = nullptr;  // writing
  char error[160] = "";
  // Reading: the texture the rows land in, made once the size is known.
  std::shared_ptr<Texture> texture;
  std::vector<png_bytep> rows;
  std::string name;
};

void PngFail(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->error, sizeof job->error, "%s", message ? message : "libpng error");
  std::longjmp(png_jmpbuf(png), 1);
}

void PngIgnoreWarning(png_structp, png_const_charp) {}

void PngReadBytes(png_structp png, png_bytep out, png_size_t n) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  if (n > job->size - job->pos) png_error(png, "PNG data cut short");
  std::memcpy(out, job->data + job->pos, n);
  job->pos += n;
}

void PngWriteBytes(png_structp png, png_bytep in, png_size_t n) {
  auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
  job->out->insert(job->out->end(), in, in + n);
}

void PngFlush(png_structp) {}

// Made outside the frame that holds the jump buffer: a texture's allocation
// must not sit between setjmp and a longjmp.
bool MakeRows(PngJob& job, int width, int height) {
  // libpng writes every row (each pass of an interlaced picture included)
  // before the texture is handed out, and a failed read drops it: no need
  // to clear the pixels first.
  job.texture = std::make_shared<Texture>();
  job.texture->SetName(std::move(job.name));
  job.texture->ResizeForOverwrite(width, height);
  std::uint8_t* px = job.texture->MutablePixels().data();
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  job.rows.resize(static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) job.rows[static_cast<std::size_t>(y)] = px + static_cast<std::size_t>(y) * row;
  return true;
}

// Every picture ends as 8-bit RGBA: palettes, grey and low bit depths
// expanded, transparency keys made alpha, 16-bit cut to 8, opaque pictures
// given an opaque alpha. Only plain C state lives in this frame.
bool ReadPng(PngJob& job) {
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, PngFail, PngIgnoreWarning);
  if (!png) {
    std::snprintf(job.error, sizeof job.error, "out of memory");
    return false;
  }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    std::snprintf(job.error, sizeof job.error, "out of memory");
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return false;
  }
  png_set_read_fn(png, &job, PngReadBytes);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const int depth = png_get_bit_depth(png, info);
  const int type = png_get_color_type(png, info);
  if (width == 0 || height == 0 || width > static_cast<png_uint_32>(kMaxSide) ||
      height > static_cast<png_uint_32>(kMaxSide) || std::int64_t{width} * height > kMaxPixels)
    png_error(png, "unusable size");
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (type == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  const bool keyed = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (keyed) png_set_tRNS_to_alpha(png);
  if (depth == 16) png_set_strip_16(png);
  if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  if (!(type & PNG_COLOR_MASK_ALPHA) && !keyed) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != static_cast<png_size_t>(width) * 4) png_error(png, "unexpected row layout");
  MakeRows(job, static_cast<int>(width), static_cast<int>(height));
  png_read_image(png, job.rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  return true;
}

bool WritePng(PngJob& job, const Texture& texture) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, PngFail, PngIgnoreWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, &job, PngWriteBytes, PngFlush);
  png_set_IHDR(png, info, static_cast<png_uint_32>(texture.Width()), static_cast<png_uint_32>(texture.Height()), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // No Paeth or average filters: they shrink the file a little and cost the
  // most to undo, on every load.
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);
  png_write_info(png, info);
  png_write_image(png, job.rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

std::shared_ptr<Texture> DecodePng(std::span<const std::uint8_t> bytes, std::string name, std::string_view what) {
  PngJob job;
  job.data = bytes.data();
  job.size = bytes.size();
  job.name = std::move(name);
  if (!ReadPng(job)) {
    Log::Error(Format("Picture {0}: {1}", what, job.error));
    return nullptr;
  }
  return std::move(job.texture);
}

}  // namespace

std::shared_ptr<Texture> PictureCodec::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string_view what) {
  // Packed pictures need neither image library.
  if (PackedPicture::Is(bytes)) return PackedPicture::Decode(bytes, std::move(name), what);
  EnsureImageLibrary();
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::Error(Format("Picture {0}: no data", what));
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) {
    Log::Error(Format("Picture {0}: {1}", what, SDL_GetError()));
    return nullptr;
  }
  const char* type = IMG_isPNG(rw) ? "PNG" : IMG_isJPG(rw) ? "JPG" : nullptr;
  if (!type) {
    SDL_RWclose(rw);
    Log::Error(Format("Picture {0}: neither PNG, JPEG nor packed picture data", what));
    return nullptr;
  }
  if (type[0] == 'P' && !PngChunksFit(bytes)) {
    SDL_RWclose(rw);
    Log::Error(Format("Picture {0}: PNG data cut short (a chunk runs past the end, or no end chunk)", what));
    return nullptr;
  }
  const std::optional<PictureSize> stated = type[0] == 'P' ? PngSize(bytes) : JpegSize(bytes);
  if (!stated || stated->width <= 0 || stated->height <= 0 || stated->width > kMaxSide || stated->height > kMaxSide ||
      stated->width * stated->height > kMaxPixels) {
    SDL_RWclose(rw);
    if (stated)
      Log::Error(Format("Picture {0}: unusable size {1}x{2}", what, stated->width, stated->height));
    else
      Log::Error(Format("Picture {0}: no picture size in its header", what));
    return nullptr;
  }
  if (type[0] == 'P') {
    SDL_RWclose(rw);
    return DecodePng(bytes, std::move(name), what);
  }
  SDL_Surface* raw = IMG_LoadTyped_RW(rw, 1, type);
  if (!raw) {
    Log::Error(Format("Picture {0}: {1}", what, IMG_GetError()));
    return nullptr;
  }
  if (raw->w <= 0 || raw->h <= 0 || raw->w > kMaxSide || raw->h > kMaxSide) {
    Log::Error(Format("Picture {0}: unusable size {1}x{2}", what, raw->w, raw->h));
    SDL_FreeSurface(raw);
    return nullptr;
  }
  SDL_Surface* rgba = raw->format->format == SDL_PIXELFORMAT_RGBA32 ? raw
                                                                      : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) {
    Log::Error(Format("Picture {0}: {1}", what, SDL_GetError()));
    SDL_FreeSurface(raw);
    return nullptr;
  }
  // Every row is copied in below.
  auto texture = std::make_shared<Texture>();
  texture->SetName(std::move(name));
  texture->ResizeForOverwrite(rgba->w, rgba->h);
  auto& px = texture->MutablePixels();
  const std::size_t row = static_cast<std::size_t>(rgba->w) * 4;
  if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
  const auto* src = static_cast<const std::uint8_t*>(rgba->pixels);
  for (int y = 0; y < rgba->h; ++y) std::memcpy(px.data() + y * row, src + static_cast<std::size_t>(y) * rgba->pitch, row);
  if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
  if (rgba != raw) SDL_FreeSurface(rgba);
  SDL_FreeSurface(raw);
  return texture;
}

std::vector<std::uint8_t> PictureCodec::EncodePng(const Texture& texture) {
  if (texture.Width() <= 0 || texture.Height() <= 0) {
    Log::Error(Format("Cannot encode PNG \"{0}\": empty texture", texture.Name()));
    return {};
  }
  std::vector<std::uint8_t> out;
  PngJob job;
  job.out = &out;
  auto* px = const_cast<std::uint8_t*>(texture.Pixels().data());
  const std::size_t row = static_cast<std::size_t>(texture.Width()) * 4;
  job.rows.resize(static_cast<std::size_t>(texture.Height()));
  for (std::size_t y = 0; y < job.rows.size(); ++y) job.rows[y] = px + y * row;
  if (!WritePng(job, texture)) {
    Log::Error(Format("Cannot encode PNG \"{0}\": {1}", texture.Name(), job.error));
    return {};
  }
  return out;
}

std::vector<std::uint8_t> PictureCodec::EncodeJpeg(const Texture& texture, int quality) {
  return Encode(texture, "JPEG",
                [quality](SDL_Surface* s, SDL_RWops* rw) { return IMG_SaveJPG_RW(s, rw, 1, quality); });
}

}  // namespace engine
