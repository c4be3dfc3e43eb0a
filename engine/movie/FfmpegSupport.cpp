/*
 * Lets FFmpeg read from and write to memory through its I/O callbacks, and supplies the error
 * texts and deleters used with its objects. MakeContext registers the reader or writer itself as
 * the callbacks' opaque pointer, so that object must stay at its address while the context is in
 * use. Read or Write and Seek share the position pos_, and both Seek callbacks leave the bounds
 * check to SeekTarget. FFmpeg is called through Ff, so an FfmpegUse must still be alive when the
 * deleters run.
 */
#include "engine/movie/FfmpegSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <limits>

namespace engine::movie {
namespace {
constexpr int kIoBufferSize = 32 * 1024;
}

std::string ErrorText(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  // av_strerror fails for codes it does not know; the bare number is then shown, as in "error
  // -12345".
  if (Ff().av_strerror(code, text, sizeof text) < 0) std::snprintf(text, sizeof text, "error %d", code);
  return text;
}

std::string WithErrorText(std::string_view what, int code) {
  return std::string(what) + " (" + ErrorText(code) + ")";
}

void CodecDeleter::operator()(AVCodecContext* c) const { Ff().avcodec_free_context(&c); }
void FrameDeleter::operator()(AVFrame* f) const { Ff().av_frame_free(&f); }
void PacketDeleter::operator()(AVPacket* p) const { Ff().av_packet_free(&p); }
void IoDeleter::operator()(AVIOContext* io) const {
  if (!io) return;
  // avio_context_free leaves the buffer alone, so it is freed first, and through the context
  // because FFmpeg may have replaced the one MakeContext allocated.
  Ff().av_freep(&io->buffer);
  Ff().avio_context_free(&io);
}

// Returns the new position, or -1 for a target out of range or an unknown whence. With pos 40 and
// size 100, SEEK_CUR accepts offsets from -40 to 60; 60 lands on the end, which is allowed.
std::int64_t SeekTarget(std::int64_t pos, std::int64_t size, std::int64_t offset, int whence) {
  std::int64_t base = 0;
  switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = pos; break;
    case SEEK_END: base = size; break;
    default: return -1;
  }
  // base + offset within [0, size], checked without forming the sum first.
  if (offset > 0 && offset > size - base) return -1;
  if (offset < 0 && offset < -base) return -1;
  return base + offset;
}

// ---------------------------------------------------------------- reading

IoPtr MemoryReader::MakeContext() {
  if (!Ff().av_malloc) return nullptr;  // no FfmpegUse holds the libraries open
  auto* buffer = static_cast<std::uint8_t*>(Ff().av_malloc(kIoBufferSize));
  if (!buffer) return nullptr;
  AVIOContext* io = Ff().avio_alloc_context(buffer, kIoBufferSize, 0, this, &MemoryReader::Read, nullptr,
                                       &MemoryReader::Seek);
  if (!io) {
    Ff().av_free(buffer);
    return nullptr;
  }
  return IoPtr(io);
}

int MemoryReader::Read(void* opaque, std::uint8_t* buf, int size) {
  auto* self = static_cast<MemoryReader*>(opaque);
  if (size <= 0) return 0;
  // Read and Seek keep pos_ at or below size_, so this unsigned subtraction does not wrap.
  const std::size_t left = self->size_ - self->pos_;
  if (left == 0) return AVERROR_EOF;
  const std::size_t n = std::min(left, static_cast<std::size_t>(size));
  std::memcpy(buf, self->data_ + self->pos_, n);
  self->pos_ += n;
  return static_cast<int>(n);
}

std::int64_t MemoryReader::Seek(void* opaque, std::int64_t offset, int whence) {
  auto* self = static_cast<MemoryReader*>(opaque);
  const auto size = static_cast<std::int64_t>(self->size_);
  // AVSEEK_FORCE is a flag that may be added to whence; left in, it would match no case in
  // SeekTarget.
  whence &= ~AVSEEK_FORCE;
  // A query for the size, which must not move the position.
  if (whence == AVSEEK_SIZE) return size;
  const std::int64_t target = SeekTarget(static_cast<std::int64_t>(self->pos_), size, offset, whence);
  if (target < 0) return AVERROR(EINVAL);
  self->pos_ = static_cast<std::size_t>(target);
  return target;
}

// ---------------------------------------------------------------- writing

IoPtr MemoryWriter::MakeContext() {
  if (!Ff().av_malloc) return nullptr;  // no FfmpegUse holds the libraries open
  auto* buffer = static_cast<std::uint8_t*>(Ff().av_malloc(kIoBufferSize));
  if (!buffer) return nullptr;
  // The write callback's buffer is const in newer FFmpeg versions and not in
  // older ones; a generic lambda converts to whichever the header declares.
  AVIOContext* io = Ff().avio_alloc_context(
      buffer, kIoBufferSize, 1, this, nullptr,
      [](void* opaque, auto* buf, int size) -> int { return MemoryWriter::Write(opaque, buf, size); },
      &MemoryWriter::Seek);
  if (!io) {
    Ff().av_free(buffer);
    return nullptr;
  }
  return IoPtr(io);
}

int MemoryWriter::Write(void* opaque, const std::uint8_t* buf, int size) {
  auto* self = static_cast<MemoryWriter*>(opaque);
  if (size <= 0) return 0;
  const auto n = static_cast<std::size_t>(size);
  // Writing inside the existing bytes overwrites them, as when a header is patched after seeking
  // back. Only a write past the end grows bytes_: 30 bytes at position 90 of 100 make it 120.
  if (self->pos_ + n > self->bytes_.size()) self->bytes_.resize(self->pos_ + n);
  std::memcpy(self->bytes_.data() + self->pos_, buf, n);
  self->pos_ += n;
  return size;
}

std::int64_t MemoryWriter::Seek(void* opaque, std::int64_t offset, int whence) {
  auto* self = static_cast<MemoryWriter*>(opaque);
  const auto size = static_cast<std::int64_t>(self->bytes_.size());
  whence &= ~AVSEEK_FORCE;
  if (whence == AVSEEK_SIZE) return size;
  const std::int64_t target = SeekTarget(static_cast<std::int64_t>(self->pos_), size, offset, whence);
  if (target < 0) return AVERROR(EINVAL);
  self->pos_ = static_cast<std::size_t>(target);
  return target;
}

}  // namespace engine::movie
