#pragma once
// Internal to engine/movie: the FFmpeg pieces the encoder and the decoder
// share. Nothing outside this folder includes it, so FFmpeg stays out of the
// headers the game code sees.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Every FFmpeg header this folder uses, and the functions, opened on first use.
#include "engine/movie/FfmpegLibrary.h"

namespace engine::movie {

// FFmpeg's text for an error code.
std::string ErrorText(int code);
// "<what> (<FFmpeg's text for code>)", the form every failure here is told in.
std::string WithErrorText(std::string_view what, int code);

// Deleters, so every FFmpeg object is released on every path.
struct FormatInputDeleter {
  void operator()(AVFormatContext* c) const { Ff().avformat_close_input(&c); }
};
struct FormatOutputDeleter {
  void operator()(AVFormatContext* c) const { Ff().avformat_free_context(c); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* c) const;
};
struct FrameDeleter {
  void operator()(AVFrame* f) const;
};
struct PacketDeleter {
  void operator()(AVPacket* p) const;
};
struct IoDeleter {
  void operator()(AVIOContext* io) const;  // frees its buffer too
};
struct ScalerDeleter {
  void operator()(SwsContext* s) const { Ff().sws_freeContext(s); }
};
struct ResamplerDeleter {
  void operator()(SwrContext* s) const { Ff().swr_free(&s); }
};
using FormatInputPtr = std::unique_ptr<AVFormatContext, FormatInputDeleter>;
using FormatOutputPtr = std::unique_ptr<AVFormatContext, FormatOutputDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using IoPtr = std::unique_ptr<AVIOContext, IoDeleter>;
using ScalerPtr = std::unique_ptr<SwsContext, ScalerDeleter>;
using ResamplerPtr = std::unique_ptr<SwrContext, ResamplerDeleter>;

// Reads a byte range it does not own; the bytes must outlive the reader.
class MemoryReader {
 public:
  MemoryReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // A read-only, seekable AVIOContext over the bytes (null when out of memory).
  IoPtr MakeContext();

 private:
  static int Read(void* opaque, std::uint8_t* buf, int size);
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};

// Collects what a muxer writes, seeking back as it patches its headers.
class MemoryWriter {
 public:
  IoPtr MakeContext();
  std::vector<std::uint8_t> Take() { return std::move(bytes_); }

 private:
  static int Write(void* opaque, const std::uint8_t* buf, int size);
  static std::int64_t Seek(void* opaque, std::int64_t offset, int whence);

  std::vector<std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

// The new position for a seek within [0, size], or -1 when it falls outside
// (no overflow whatever the offset).
std::int64_t SeekTarget(std::int64_t pos, std::int64_t size, std::int64_t offset, int whence);

}  // namespace engine::movie
