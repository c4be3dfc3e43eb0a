#include "engine/assets/PictureCodec.h"

#include <png.h>
#include <turbojpeg.h>

#include <algorithm>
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

// A header's size is checked against these before any pixel is allocated.
constexpr int kMaxSide = PictureCodec::kMaxSide;
constexpr std::int64_t kMaxPixels = PictureCodec::kMaxPixels;

// Whether every chunk of a PNG lies within the bytes, up to its end chunk:
// a chunk whose length runs past the end, or a file cut off before its end
// chunk, is refused with one plain reason before libpng reads a byte.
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

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= sizeof kPngSignature && std::memcmp(bytes.data(), kPngSignature, sizeof kPngSignature) == 0;
}

// The start-of-image marker and the first byte of the marker after it.
bool IsJpeg(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

// ---- JPEG through libjpeg-turbo's TurboJPEG interface: the picture decodes
// straight into the texture's pixels, with no surface or copy between.

struct TurboJpeg {
  tjhandle handle = nullptr;
  explicit TurboJpeg(bool compress) : handle(compress ? tjInitCompress() : tjInitDecompress()) {}
  ~TurboJpeg() {
    if (handle) tjDestroy(handle);
  }
  TurboJpeg(const TurboJpeg&) = delete;
  TurboJpeg& operator=(const TurboJpeg&) = delete;
  const char* Error() const { return tjGetErrorStr2(handle); }
};

// A warning (data cut short, bytes where a marker should be) fails the
// picture as an error does: half a picture filled with grey is never what
// was packed. Progressive pictures are held to a sane number of scans, so
// a damaged one cannot take minutes.
constexpr int kDecodeFlags = TJFLAG_ACCURATEDCT | TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS;

// CMYK as it is stored in JPEG files (inverted, Adobe's way: 255 is no ink),
// turned to RGB in place, 4 bytes a pixel either way.
void CmykToRgba(std::uint8_t* px, std::size_t pixels) {
  for (std::size_t i = 0; i < pixels; ++i, px += 4) {
    const unsigned k = px[3];
    px[0] = static_cast<std::uint8_t>((px[0] * k + 127) / 255);
    px[1] = static_cast<std::uint8_t>((px[1] * k + 127) / 255);
    px[2] = static_cast<std::uint8_t>((px[2] * k + 127) / 255);
    px[3] = 0xFF;
  }
}

std::shared_ptr<Texture> DecodeJpeg(std::span<const std::uint8_t> bytes, std::string name, std::string_view what) {
  TurboJpeg tj(false);
  if (!tj.handle) {
    Log::Error(Format("Picture {0}: {1}", what, tjGetErrorStr2(nullptr)));
    return nullptr;
  }
  const unsigned char* data = bytes.data();
  const auto size = static_cast<unsigned long>(bytes.size());
  int width = 0, height = 0, subsampling = 0, colorspace = 0;
  if (tjDecompressHeader3(tj.handle, data, size, &width, &height, &subsampling, &colorspace) != 0) {
    Log::Error(Format("Picture {0}: {1}", what, tj.Error()));
    return nullptr;
  }
  if (width == 0 && height == 0) {  // libjpeg ran out of bytes before the frame header
    Log::Error(Format("Picture {0}: JPEG header cut short, no picture size in it", what));
    return nullptr;
  }
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide ||
      std::int64_t{width} * height > kMaxPixels) {
    Log::Error(Format("Picture {0}: unusable size {1}x{2}", what, width, height));
    return nullptr;
  }
  // Every pixel is written below, or the texture is dropped.
  auto texture = std::make_shared<Texture>();
  texture->SetName(std::move(name));
  texture->ResizeForOverwrite(width, height);
  std::uint8_t* px = texture->MutablePixels().data();
  // libjpeg turns CMYK into nothing but CMYK; the step to RGB is ours.
  const bool cmyk = colorspace == TJCS_CMYK || colorspace == TJCS_YCCK;
  if (tjDecompress2(tj.handle, data, size, px, width, width * 4, height, cmyk ? TJPF_CMYK : TJPF_RGBA, kDecodeFlags) !=
      0) {
    Log::Error(Format("Picture {0}: {1}", what, tj.Error()));
    return nullptr;
  }
  if (cmyk) CmykToRgba(px, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  texture->MarkOpaque();
  return texture;
}

}  // namespace

std::shared_ptr<Texture> PictureCodec::Decode(std::span<const std::uint8_t> bytes, std::string name,
                                              std::string_view what) {
  // Packed pictures need neither image library.
  if (PackedPicture::Is(bytes)) return PackedPicture::Decode(bytes, std::move(name), what);
  if (bytes.empty() || bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
    Log::Error(Format("Picture {0}: no data", what));
    return nullptr;
  }
  if (IsJpeg(bytes)) return DecodeJpeg(bytes, std::move(name), what);
  if (!IsPng(bytes)) {
    Log::Error(Format("Picture {0}: neither PNG, JPEG nor packed picture data", what));
    return nullptr;
  }
  if (!PngChunksFit(bytes)) {
    Log::Error(Format("Picture {0}: PNG data cut short (a chunk runs past the end, or no end chunk)", what));
    return nullptr;
  }
  const std::optional<PictureSize> stated = PngSize(bytes);
  if (!stated || stated->width <= 0 || stated->height <= 0 || stated->width > kMaxSide || stated->height > kMaxSide ||
      stated->width * stated->height > kMaxPixels) {
    if (stated)
      Log::Error(Format("Picture {0}: unusable size {1}x{2}", what, stated->width, stated->height));
    else
      Log::Error(Format("Picture {0}: no picture size in its header", what));
    return nullptr;
  }
  return DecodePng(bytes, std::move(name), what);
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
  if (texture.Width() <= 0 || texture.Height() <= 0) {
    Log::Error(Format("Cannot encode JPEG \"{0}\": empty texture", texture.Name()));
    return {};
  }
  TurboJpeg tj(true);
  if (!tj.handle) {
    Log::Error(Format("Cannot encode JPEG \"{0}\": {1}", texture.Name(), tjGetErrorStr2(nullptr)));
    return {};
  }
  // Colour halved both ways (4:2:0) and the accurate DCT, written into a
  // buffer of the largest size the picture can take: no reallocation, and
  // the same pixels give the same bytes.
  const int width = texture.Width(), height = texture.Height();
  std::vector<std::uint8_t> out(tjBufSize(width, height, TJSAMP_420));
  unsigned char* dst = out.data();
  unsigned long size = static_cast<unsigned long>(out.size());
  if (tjCompress2(tj.handle, texture.Pixels().data(), width, width * 4, height, TJPF_RGBA, &dst, &size, TJSAMP_420,
                  std::clamp(quality, 1, 100), TJFLAG_ACCURATEDCT | TJFLAG_NOREALLOC) != 0) {
    Log::Error(Format("Cannot encode JPEG \"{0}\": {1}", texture.Name(), tj.Error()));
    return {};
  }
  out.resize(size);
  return out;
}

}  // namespace engine
