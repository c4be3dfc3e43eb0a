// Decoding is left to the libraries: WAV through SDL_LoadWAV_RW, Ogg Vorbis
// through libvorbisfile (neither needs a device), anything else through
// SDL2_mixer's chunk loader. Every sound then runs one pipeline: blocks of
// source frames, an SDL_AudioCVT to stereo float at the source's own rate,
// and our Resampler to the mixer's rate. The resampler's output does not
// depend on how the input is cut, so a sound decoded whole and the same
// sound streamed a block at a time give the same samples.
#include <SDL.h>
#include <SDL_mixer.h>
#if AVG_HAVE_VORBISFILE
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>
#endif

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/Resampler.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::size_t kMaxEncodedBytes = std::size_t{1} << 30;

// Decoded sounds longer than this are refused (a corrupt or hostile file
// must not fill the memory).
constexpr std::size_t kMaxDecodedFrames = std::size_t{30} * 60 * 192000;

// Source frames one block holds.
constexpr std::size_t kBlockFrames = 1024;

bool LooksLikeWav(std::span<const std::uint8_t> b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

bool LooksLikeOgg(std::span<const std::uint8_t> b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

bool LayoutSupported(int channels, int rate, std::string_view what) {
  // Below 8 kHz no real sound is recorded, and a tiny file claiming 1 Hz
  // would be resampled into half an hour of audio.
  if (channels < 1 || channels > 8 || rate < 8000 || rate > 192000) {
    Log::Error(Format("Audio {0}: unsupported layout ({1} channels at {2} Hz)", what, channels, rate));
    return false;
  }
  return true;
}

std::uint32_t ReadLe(std::span<const std::uint8_t> b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b[at + i]) << (8 * i);
  return v;
}

// The "fmt " chunk must agree with itself: plain or float samples of a width
// that format has, and a frame size that is channels times that width. A
// header that says float over 16-bit data would read every two samples as
// one float, most of them garbage or NaN. Other encodings are left to SDL.
bool WavFormatAgrees(std::span<const std::uint8_t> b, std::string_view what) {
  constexpr std::uint32_t kPcm = 1, kFloat = 3, kExtensible = 0xFFFE;
  std::size_t at = 12;
  while (at + 8 <= b.size()) {
    const std::uint32_t size = ReadLe(b, at + 4, 4);
    // SDL allocates what a chunk claims before reading it, so a few bytes
    // claiming gigabytes must stop here.
    if (size > b.size() - at - 8) {
      Log::Error(Format("Audio {0}: WAV chunk claims {1} bytes, {2} are left; not played", what, size,
                        b.size() - at - 8));
      return false;
    }
    if (std::memcmp(b.data() + at, "fmt ", 4) == 0 && size >= 16) {  // SDL refuses a short format chunk itself
      const std::size_t f = at + 8;
      std::uint32_t tag = ReadLe(b, f, 2);
      const std::uint32_t channels = ReadLe(b, f + 2, 2);
      const std::uint32_t blockAlign = ReadLe(b, f + 12, 2);
      const std::uint32_t bits = ReadLe(b, f + 14, 2);
      if (tag == kExtensible && size >= 40) tag = ReadLe(b, f + 24, 2);  // the sub-format's first two bytes
      // Other encodings are left to SDL.
      const bool widthOk = tag == kFloat ? bits == 32 || bits == 64 : bits == 8 || bits == 16 || bits == 24 || bits == 32;
      if ((tag == kPcm || tag == kFloat) && (!widthOk || blockAlign != channels * (bits / 8))) {
        Log::Error(Format("Audio {0}: WAV header disagrees with itself ({1} samples of {2} bits, {3} channels, {4} "
                          "bytes a frame); not played",
                          what, tag == kFloat ? "float" : "integer", bits, channels, blockAlign));
        return false;
      }
    }
    at += 8 + static_cast<std::size_t>(size) + (size & 1);
  }
  return true;
}


// Which channels a source gives: always two (what the mixer and the
// resampler take), or one for a mono file (a short cue held as it is).
enum class Layout { Stereo, KeepMono };

// Turns blocks of source frames into interleaved float at the source's
// rate, in stereo (or mono, for a mono file kept so). Only the format and
// the channels change, frame by frame.
class ToStereo {
 public:
  bool Init(SDL_AudioFormat format, int channels, int rate, Layout layout, std::string_view what) {
    format_ = format;
    frameBytes_ = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8) * static_cast<std::size_t>(channels);
    float_ = SDL_AUDIO_ISFLOAT(format);
    outChannels_ = layout == Layout::KeepMono && channels == 1 ? 1 : kAudioChannels;
    const int built = SDL_BuildAudioCVT(&cvt_, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS,
                                        static_cast<Uint8>(outChannels_), rate);
    if (built < 0 || frameBytes_ == 0) {
      Log::Error(Format("Audio {0}: no converter ({1})", what, SDL_GetError()));
      return false;
    }
    needed_ = built > 0;
    const std::size_t outBytes = kBlockFrames * static_cast<std::size_t>(outChannels_) * sizeof(float);
    const std::size_t inBytes = kBlockFrames * frameBytes_;
    const std::size_t mult = static_cast<std::size_t>(cvt_.len_mult > 0 ? cvt_.len_mult : 1);
    work_.resize((std::max(outBytes, inBytes * mult) + sizeof(float) - 1) / sizeof(float));
    return true;
  }
  std::size_t FrameBytes() const { return frameBytes_; }
  int OutChannels() const { return outChannels_; }

  // Converts up to kBlockFrames frames; the result lives until the next call.
  std::span<const float> Convert(const Uint8* data, std::size_t frames) {
    frames = std::min(frames, kBlockFrames);
    const std::size_t inBytes = frames * frameBytes_;
    if (inBytes) std::memcpy(work_.data(), data, inBytes);
    if (needed_ && inBytes) {
      cvt_.buf = reinterpret_cast<Uint8*>(work_.data());
      cvt_.len = static_cast<int>(inBytes);
      if (SDL_ConvertAudio(&cvt_) != 0) return {};
    }
    std::span<float> out(work_.data(), frames * static_cast<std::size_t>(outChannels_));
    // Float sources can hold NaN and infinities (a damaged file, or integer
    // data read as float); they would pass every later clamp and poison the
    // mix, so they become silence here.
    if (float_)
      for (float& v : out)
        if (!std::isfinite(v)) {
          v = 0.0f;
          ++nonFinite;
        }
    return out;
  }

  std::size_t nonFinite = 0;

 private:
  SDL_AudioCVT cvt_{};
  SDL_AudioFormat format_ = AUDIO_F32SYS;
  std::size_t frameBytes_ = 0;
  int outChannels_ = kAudioChannels;
  bool float_ = false;
  bool needed_ = false;
  std::vector<float> work_;
};

}  // namespace

// Yields a sound in blocks of float frames at its own rate: stereo, or
// mono for a mono file opened with Layout::KeepMono.
class BlockSource {
 public:
  virtual ~BlockSource() = default;
  int Rate() const { return rate_; }
  int Channels() const { return convert_.OutChannels(); }
  // Source frames in all, as the file says.
  std::size_t Frames() const { return frames_; }
  // The next block (valid until the next call); empty at the end, or on a
  // decode error, which sets `failed`.
  virtual std::span<const float> Next() = 0;
  virtual bool Rewind() = 0;
  std::size_t NonFinite() const { return convert_.nonFinite; }

  bool failed = false;

 protected:
  int rate_ = 0;
  std::size_t frames_ = 0;
  ToStereo convert_;
};

namespace {

// Raw PCM held in memory (a WAV's data, or what SDL2_mixer decoded).
class PcmSource final : public BlockSource {
 public:
  // Takes `data`; `free` releases it.
  static std::unique_ptr<PcmSource> Make(Uint8* data, Uint32 length, void (*free)(Uint8*), SDL_AudioFormat format,
                                         int channels, int rate, Layout layout, std::string_view what) {
    std::unique_ptr<PcmSource> s(new PcmSource(data, free));
    if (!LayoutSupported(channels, rate, what) || !s->convert_.Init(format, channels, rate, layout, what))
      return nullptr;
    s->rate_ = rate;
    s->frames_ = length / s->convert_.FrameBytes();
    return s;
  }
  ~PcmSource() override { free_(data_); }

  std::span<const float> Next() override {
    if (at_ >= frames_) return {};
    const std::size_t n = std::min(kBlockFrames, frames_ - at_);
    auto out = convert_.Convert(data_ + at_ * convert_.FrameBytes(), n);
    if (out.empty()) failed = true;
    at_ += n;
    return out;
  }
  bool Rewind() override {
    at_ = 0;
    return true;
  }

 private:
  PcmSource(Uint8* data, void (*free)(Uint8*)) : data_(data), free_(free) {}
  Uint8* data_;
  void (*free_)(Uint8*);
  std::size_t at_ = 0;
};

void FreeWav(Uint8* p) { SDL_FreeWAV(p); }
void FreeSdl(Uint8* p) { SDL_free(p); }

std::unique_ptr<BlockSource> OpenWav(std::span<const std::uint8_t> bytes, Layout layout, std::string_view what) {
  if (!WavFormatAgrees(bytes, what)) return nullptr;
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_AudioSpec wav{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &wav, &buffer, &length)) {
    Log::Error(Format("Audio {0}: not a readable WAV ({1})", what, SDL_GetError()));
    return nullptr;
  }
  return PcmSource::Make(buffer, length, &FreeWav, wav.format, wav.channels, wav.freq, layout, what);
}

#if AVG_HAVE_VORBISFILE
struct MemoryReader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos;
};

std::size_t ReadOgg(void* out, std::size_t size, std::size_t count, void* source) {
  auto* m = static_cast<MemoryReader*>(source);
  if (size == 0) return 0;
  const std::size_t n = std::min(count, (m->size - m->pos) / size);
  if (n) std::memcpy(out, m->data + m->pos, n * size);
  m->pos += n * size;
  return n;
}

int SeekOgg(void* source, ogg_int64_t offset, int whence) {
  auto* m = static_cast<MemoryReader*>(source);
  const long long base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<long long>(m->pos)
                                                                      : static_cast<long long>(m->size);
  const long long to = base + offset;
  if (to < 0 || to > static_cast<long long>(m->size)) return -1;
  m->pos = static_cast<std::size_t>(to);
  return 0;
}

long TellOgg(void* source) { return static_cast<long>(static_cast<MemoryReader*>(source)->pos); }

class VorbisSource final : public BlockSource {
 public:
  static std::unique_ptr<VorbisSource> Make(std::span<const std::uint8_t> bytes, Layout layout,
                                            std::string_view what) {
    std::unique_ptr<VorbisSource> s(new VorbisSource(bytes));
    if (!s->Open()) {
      Log::Error(Format("Audio {0}: not a readable Ogg Vorbis stream", what));
      return nullptr;
    }
    const vorbis_info* info = ov_info(&s->file_, -1);
    s->channels_ = info ? info->channels : 0;
    s->rate_ = info ? static_cast<int>(info->rate) : 0;
    if (!LayoutSupported(s->channels_, s->rate_, what) ||
        !s->convert_.Init(AUDIO_F32SYS, s->channels_, s->rate_, layout, what))
      return nullptr;
    const ogg_int64_t total = ov_pcm_total(&s->file_, -1);
    s->frames_ = total > 0 ? static_cast<std::size_t>(total) : 0;
    s->interleaved_.resize(kBlockFrames * static_cast<std::size_t>(s->channels_));
    return s;
  }
  ~VorbisSource() override {
    if (open_) ov_clear(&file_);
  }

  std::span<const float> Next() override {
    if (failed || !open_) return {};
    for (;;) {
      float** pcm = nullptr;
      const long n = ov_read_float(&file_, &pcm, static_cast<int>(kBlockFrames), &section_);
      if (n == 0) return {};
      if (n == OV_HOLE) continue;  // a gap in the data; the rest still plays
      const vorbis_info* now = ov_info(&file_, section_);
      if (n < 0 || !now || now->channels != channels_ || now->rate != rate_) {
        failed = true;
        return {};
      }
      const auto frames = static_cast<std::size_t>(std::min<long>(n, static_cast<long>(kBlockFrames)));
      for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels_; ++c)
          interleaved_[f * static_cast<std::size_t>(channels_) + static_cast<std::size_t>(c)] = pcm[c][f];
      auto out = convert_.Convert(reinterpret_cast<const Uint8*>(interleaved_.data()), frames);
      if (out.empty()) failed = true;
      return out;
    }
  }
  // Opens the stream afresh, so every pass decodes exactly as the first.
  bool Rewind() override {
    if (open_) ov_clear(&file_);
    open_ = false;
    failed = false;
    if (!Open()) {
      failed = true;
      return false;
    }
    return true;
  }

 private:
  explicit VorbisSource(std::span<const std::uint8_t> bytes) : reader_{bytes.data(), bytes.size(), 0} {}
  bool Open() {
    reader_.pos = 0;
    section_ = 0;
    const ov_callbacks callbacks{&ReadOgg, &SeekOgg, nullptr, &TellOgg};
    open_ = ov_open_callbacks(&reader_, &file_, nullptr, 0, callbacks) == 0;
    return open_;
  }

  MemoryReader reader_;
  OggVorbis_File file_{};
  bool open_ = false;
  int channels_ = 0;
  int section_ = 0;
  std::vector<float> interleaved_;
};
#endif

std::unique_ptr<BlockSource> OpenWithMixer(std::span<const std::uint8_t> bytes, Layout layout,
                                           std::string_view what) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0 &&
      (!AudioDevice::OpenForDecoding() || Mix_QuerySpec(&rate, &format, &channels) == 0)) {
    Log::Error(Format("Audio {0}: compressed audio needs the audio device open", what));
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
  if (!chunk) {
    Log::Error(Format("Audio {0}: does not decode ({1})", what, Mix_GetError()));
    return nullptr;
  }
  // The chunk's buffer is the mixer's to free; keep a copy of our own.
  auto* copy = static_cast<Uint8*>(SDL_malloc(chunk->alen ? chunk->alen : 1));
  if (copy && chunk->alen) std::memcpy(copy, chunk->abuf, chunk->alen);
  const Uint32 length = chunk->alen;
  Mix_FreeChunk(chunk);
  if (!copy) return nullptr;
  return PcmSource::Make(copy, length, &FreeSdl, format, channels, rate, layout, what);
}

bool SizeAllowed(std::span<const std::uint8_t> bytes, std::string_view what) {
  if (bytes.empty()) {
    Log::Error(Format("Audio {0}: no data", what));
    return false;
  }
  if (bytes.size() > kMaxEncodedBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    Log::Error(Format("Audio {0}: {1} bytes is too large", what, bytes.size()));
    return false;
  }
  return true;
}

std::unique_ptr<BlockSource> OpenSource(std::span<const std::uint8_t> bytes, Layout layout, std::string_view what) {
  if (!SizeAllowed(bytes, what)) return nullptr;
  if (LooksLikeWav(bytes)) return OpenWav(bytes, layout, what);
#if AVG_HAVE_VORBISFILE
  if (LooksLikeOgg(bytes)) return VorbisSource::Make(bytes, layout, what);
#endif
  return OpenWithMixer(bytes, layout, what);
}

}  // namespace

// ---- the pipeline

FramePipeline::FramePipeline(std::unique_ptr<BlockSource> source)
    : source_(std::move(source)), resampler_(source_->Rate()) {}
FramePipeline::~FramePipeline() = default;

std::size_t FramePipeline::SourceFrames() const { return source_->Frames(); }
int FramePipeline::Rate() const { return source_->Rate(); }
bool FramePipeline::Failed() const { return source_->failed; }
std::size_t FramePipeline::NonFinite() const { return source_->NonFinite(); }

std::size_t FramePipeline::Produce(float* out, std::size_t maxFrames) {
  if (maxFrames == 0) return 0;
  for (;;) {
    if (const std::size_t n = resampler_.Pull(out, maxFrames)) return n;
    if (resampler_.Done()) return 0;
    if (pending_.empty()) {
      if (sourceEnded_) {
        resampler_.Finish();
        continue;
      }
      pending_ = source_->Next();
      if (pending_.empty()) sourceEnded_ = true;
      continue;
    }
    const std::size_t taken = resampler_.Push(pending_.data(), pending_.size() / kAudioChannels);
    if (taken == 0) return 0;  // cannot happen: a pull always makes room
    pending_ = pending_.subspan(taken * kAudioChannels);
  }
}

bool FramePipeline::Rewind() {
  pending_ = {};
  sourceEnded_ = false;
  resampler_.Reset();
  return source_->Rewind();
}

std::unique_ptr<FramePipeline> FramePipeline::Open(std::span<const std::uint8_t> bytes, std::string_view what) {
  auto source = OpenSource(bytes, Layout::Stereo, what);
  if (!source) return nullptr;
  return std::make_unique<FramePipeline>(std::move(source));
}

std::shared_ptr<const PcmBuffer> DecodeAudio(std::span<const std::uint8_t> bytes, std::string_view what) {
  auto pipeline = FramePipeline::Open(bytes, what);
  if (!pipeline) return nullptr;
  auto pcm = std::make_shared<PcmBuffer>();
  const std::size_t expected = Resampler::OutputFrames(pipeline->SourceFrames(), pipeline->Rate());
  pcm->samples.reserve(std::min(expected, kMaxDecodedFrames) * kAudioChannels);
  std::vector<float> chunk(4096 * kAudioChannels);
  for (;;) {
    const std::size_t n = pipeline->Produce(chunk.data(), chunk.size() / kAudioChannels);
    if (n == 0) break;
    pcm->samples.insert(pcm->samples.end(), chunk.begin(), chunk.begin() + static_cast<std::ptrdiff_t>(n * kAudioChannels));
    pcm->frames += n;
    if (pcm->frames > kMaxDecodedFrames) {
      Log::Error(Format("Audio {0}: too long to decode", what));
      return nullptr;
    }
  }
  if (pipeline->Failed()) {
    Log::Error(Format("Audio {0}: the data does not decode", what));
    return nullptr;
  }
  if (pcm->samples.capacity() > pcm->samples.size() + pcm->samples.size() / 8) pcm->samples.shrink_to_fit();
  if (const std::size_t bad = pipeline->NonFinite())
    Log::Warning(Format("Audio {0}: {1} samples were not finite numbers, played as silence", what, bad));
  return pcm;
}

std::shared_ptr<const CueSamples> DecodeCue(std::span<const std::uint8_t> bytes, std::string_view what) {
  auto source = OpenSource(bytes, Layout::KeepMono, what);
  if (!source) return nullptr;
  auto cue = std::make_shared<CueSamples>();
  cue->rate = source->Rate();
  cue->channels = source->Channels();
  const auto channels = static_cast<std::size_t>(cue->channels);
  cue->samples.reserve(std::min(source->Frames(), kMaxDecodedFrames) * channels);
  for (;;) {
    const std::span<const float> block = source->Next();
    if (block.empty()) break;
    if (cue->frames + block.size() / channels > kMaxDecodedFrames) {
      Log::Error(Format("Audio {0}: too long to decode", what));
      return nullptr;
    }
    // Float full scale is 32768: SDL reads a 16-bit sample s as s / 32768,
    // so a 16-bit file's samples come back exactly.
    for (const float x : block) {
      const float v = std::nearbyint(x * 32768.0f);
      cue->samples.push_back(static_cast<std::int16_t>(std::clamp(v, -32768.0f, 32767.0f)));
    }
    cue->frames += block.size() / channels;
  }
  if (source->failed) {
    Log::Error(Format("Audio {0}: the data does not decode", what));
    return nullptr;
  }
  if (cue->samples.capacity() > cue->samples.size() + cue->samples.size() / 8) cue->samples.shrink_to_fit();
  cue->outFrames = Resampler::OutputFrames(cue->frames, cue->rate);
  if (const std::size_t bad = source->NonFinite())
    Log::Warning(Format("Audio {0}: {1} samples were not finite numbers, played as silence", what, bad));
  return cue;
}

// ---- streams

bool OggPagesComplete(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kPageHeader = 27;
  constexpr std::uint8_t kEndOfStream = 4;
  std::size_t at = 0;
  bool ended = false;
  while (at < bytes.size()) {
    if (bytes.size() - at < kPageHeader || std::memcmp(bytes.data() + at, "OggS", 4) != 0) return false;
    const std::size_t segments = bytes[at + 26];
    if (bytes.size() - at - kPageHeader < segments) return false;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += bytes[at + kPageHeader + i];
    const std::size_t page = kPageHeader + segments + body;
    if (bytes.size() - at < page) return false;
    ended = (bytes[at + 5] & kEndOfStream) != 0;
    at += page;
  }
  return ended;
}

std::unique_ptr<CueStream> CueStream::Open(std::shared_ptr<const std::vector<std::uint8_t>> owner,
                                           std::span<const std::uint8_t> bytes, std::string what,
                                           std::shared_ptr<std::atomic<bool>> reported) {
  if (!SizeAllowed(bytes, what)) return nullptr;
  std::unique_ptr<BlockSource> source;
  bool truncated = false;
  if (LooksLikeWav(bytes)) {
    source = OpenWav(bytes, Layout::Stereo, what);
  }
#if AVG_HAVE_VORBISFILE
  else if (LooksLikeOgg(bytes)) {
    truncated = !OggPagesComplete(bytes);
    source = VorbisSource::Make(bytes, Layout::Stereo, what);
  }
#endif
  else {
    Log::Error(Format("Audio {0}: only WAV and Ogg Vorbis sounds stream", what));
  }
  if (!source) return nullptr;
  std::unique_ptr<CueStream> s(new CueStream());
  s->what_ = std::move(what);
  s->owner_ = std::move(owner);
  s->reported_ = reported ? std::move(reported) : std::make_shared<std::atomic<bool>>(false);
  s->pipeline_ = std::make_unique<FramePipeline>(std::move(source));
  s->lengthFrames_ = Resampler::OutputFrames(s->pipeline_->SourceFrames(), s->pipeline_->Rate());
  s->truncated_ = truncated;
  return s;
}

bool CueStream::CanStream(std::span<const std::uint8_t> bytes) {
#if AVG_HAVE_VORBISFILE
  if (LooksLikeOgg(bytes)) return true;
#endif
  return LooksLikeWav(bytes);
}

CueStream::~CueStream() = default;

void CueStream::Fill(std::size_t want) {
  // The ring is made on the first fill: a stream opened only to learn a
  // cue's length never needs it.
  if (ring_.empty()) ring_.resize(kRingFrames * kAudioChannels);
  want = std::min(want, kRingFrames);
  while (!done_ && count_ < want) {
    const std::size_t write = (read_ + count_) % kRingFrames;
    const std::size_t space = std::min(kRingFrames - write, kRingFrames - count_);
    const std::size_t n = pipeline_->Produce(ring_.data() + write * kAudioChannels, space);
    if (n == 0) {
      done_ = true;
      // Vorbis knows its length from its last page; fewer frames means
      // the data stopped decoding before it.
      cutShort_ = truncated_ || pipeline_->Failed() || passFrames_ < lengthFrames_;
      break;
    }
    count_ += n;
    passFrames_ += n;
  }
}

std::span<const float> CueStream::Peek(std::size_t frames) {
  if (count_ < frames) Fill(frames);
  const std::size_t n = std::min({frames, count_, kRingFrames - read_});
  return {ring_.data() + read_ * kAudioChannels, n * kAudioChannels};
}

void CueStream::Consume(std::size_t frames) {
  frames = std::min(frames, count_);
  read_ = (read_ + frames) % kRingFrames;
  count_ -= frames;
}

bool CueStream::AtEnd() {
  if (count_ == 0) Fill(1);
  return done_ && count_ == 0;
}

bool CueStream::Rewind() {
  read_ = count_ = passFrames_ = 0;
  done_ = false;
  if (!pipeline_->Rewind()) {
    done_ = cutShort_ = true;
    return false;
  }
  return true;
}

void CueStream::ReportCutShort() const {
  if (reported_->exchange(true)) return;
  const double seconds = std::round(static_cast<double>(passFrames_) * 100 / kAudioSampleRate) / 100;
  Log::Error(Format("Audio {0}: the data is cut short or damaged; it stopped after {1} s", what_, seconds));
}

}  // namespace engine
