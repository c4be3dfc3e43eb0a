// Decoding is left to the libraries: WAV through SDL_LoadWAV_RW, Ogg Vorbis
// through libvorbisfile (neither needs a device), anything else through
// SDL2_mixer's chunk loader. All end in an SDL_AudioCVT to the internal
// format, which converts whole buffers and so keeps a sound's full length.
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
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::size_t kMaxEncodedBytes = std::size_t{1} << 30;

// Decoded sounds longer than this are refused (a corrupt or hostile file
// must not fill the memory).
constexpr std::size_t kMaxDecodedFrames = std::size_t{30} * 60 * 192000;

bool LooksLikeWav(std::span<const std::uint8_t> b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

bool LooksLikeOgg(std::span<const std::uint8_t> b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

// Float sources can hold NaN and infinities (a damaged file, or integer data
// read as float); they would pass every later clamp and poison the mix, so
// they become silence here, once per sound.
void SanitiseNonFinite(PcmBuffer& pcm, std::string_view what) {
  std::size_t bad = 0;
  for (float& v : pcm.samples)
    if (!std::isfinite(v)) {
      v = 0.0f;
      ++bad;
    }
  if (bad) Log::Warning(Format("Audio {0}: {1} samples were not finite numbers, played as silence", what, bad));
}

// Converts `len` bytes of `format`/`channels`/`rate` audio to the internal format.
std::shared_ptr<PcmBuffer> Convert(const Uint8* data, Uint32 len, SDL_AudioFormat format, int channels, int rate,
                                   std::string_view what) {
  // Below 8 kHz no real sound is recorded, and a tiny file claiming 1 Hz
  // would be resampled into half an hour of audio.
  if (channels < 1 || channels > 8 || rate < 8000 || rate > 192000) {
    Log::Error(Format("Audio {0}: unsupported layout ({1} channels at {2} Hz)", what, channels, rate));
    return nullptr;
  }
  auto pcm = std::make_shared<PcmBuffer>();
  if (format == AUDIO_F32SYS && channels == kAudioChannels && rate == kAudioSampleRate) {
    std::size_t frames = len / (sizeof(float) * kAudioChannels);
    pcm->samples.resize(frames * kAudioChannels);
    if (frames) std::memcpy(pcm->samples.data(), data, frames * kAudioChannels * sizeof(float));
    pcm->frames = frames;
    SanitiseNonFinite(*pcm, what);
    return pcm;
  }
  // A streaming converter would hold back the resampler's tail.
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_F32SYS, kAudioChannels,
                        kAudioSampleRate) < 0) {
    Log::Error(Format("Audio {0}: no converter ({1})", what, SDL_GetError()));
    return nullptr;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(SDL_AUDIO_BITSIZE(format) / 8) * channels;
  const std::size_t inBytes = frameBytes ? len / frameBytes * frameBytes : 0;
  const std::size_t workBytes = inBytes * static_cast<std::size_t>(cvt.len_mult > 0 ? cvt.len_mult : 1);
  if (workBytes > static_cast<std::size_t>(INT_MAX)) {
    Log::Error(Format("Audio {0}: too long to convert", what));
    return nullptr;
  }
  std::vector<float> work((workBytes + sizeof(float) - 1) / sizeof(float));
  if (inBytes) std::memcpy(work.data(), data, inBytes);
  cvt.buf = reinterpret_cast<Uint8*>(work.data());
  cvt.len = static_cast<int>(inBytes);
  if (inBytes && SDL_ConvertAudio(&cvt) != 0) {
    Log::Error(Format("Audio {0}: conversion failed ({1})", what, SDL_GetError()));
    return nullptr;
  }
  const std::size_t outBytes = inBytes ? static_cast<std::size_t>(std::max(cvt.len_cvt, 0)) : 0;
  pcm->frames = std::min(outBytes, work.size() * sizeof(float)) / (sizeof(float) * kAudioChannels);
  work.resize(pcm->frames * kAudioChannels);
  pcm->samples = std::move(work);
  if (SDL_AUDIO_ISFLOAT(format)) SanitiseNonFinite(*pcm, what);
  return pcm;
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

std::shared_ptr<PcmBuffer> DecodeWav(std::span<const std::uint8_t> bytes, std::string_view what) {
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
  auto pcm = Convert(buffer, length, wav.format, wav.channels, wav.freq, what);
  SDL_FreeWAV(buffer);
  return pcm;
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

std::shared_ptr<PcmBuffer> DecodeOgg(std::span<const std::uint8_t> bytes, std::string_view what) {
  MemoryReader reader{bytes.data(), bytes.size(), 0};
  OggVorbis_File file;
  const ov_callbacks callbacks{&ReadOgg, &SeekOgg, nullptr, &TellOgg};
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) {
    Log::Error(Format("Audio {0}: not a readable Ogg Vorbis stream", what));
    return nullptr;
  }
  const vorbis_info* info = ov_info(&file, -1);
  const int channels = info ? info->channels : 0;
  const long rate = info ? info->rate : 0;
  std::vector<float> samples;
  bool ok = channels > 0 && channels <= 8 && rate > 0 && rate <= 192000;
  int section = 0;
  while (ok) {
    float** pcm = nullptr;
    const long n = ov_read_float(&file, &pcm, 4096, &section);
    if (n == 0) break;
    if (n == OV_HOLE) continue;  // a gap in the data; the rest still plays
    const vorbis_info* now = ov_info(&file, section);
    if (n < 0 || !now || now->channels != channels || now->rate != rate ||
        samples.size() / static_cast<std::size_t>(channels) + static_cast<std::size_t>(n) > kMaxDecodedFrames) {
      ok = false;
      break;
    }
    const std::size_t at = samples.size();
    samples.resize(at + static_cast<std::size_t>(n) * static_cast<std::size_t>(channels));
    for (long f = 0; f < n; ++f)
      for (int c = 0; c < channels; ++c) samples[at + static_cast<std::size_t>(f * channels + c)] = pcm[c][f];
  }
  ov_clear(&file);
  if (!ok) {
    Log::Error(Format("Audio {0}: Ogg Vorbis data does not decode", what));
    return nullptr;
  }
  if (samples.size() * sizeof(float) > static_cast<std::size_t>(UINT32_MAX)) {
    Log::Error(Format("Audio {0}: too long to convert", what));
    return nullptr;
  }
  return Convert(reinterpret_cast<const Uint8*>(samples.data()), static_cast<Uint32>(samples.size() * sizeof(float)),
                 AUDIO_F32SYS, channels, static_cast<int>(rate), what);
}
#endif

std::shared_ptr<PcmBuffer> DecodeWithMixer(std::span<const std::uint8_t> bytes, std::string_view what) {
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
  auto pcm = Convert(chunk->abuf, chunk->alen, format, channels, rate, what);
  Mix_FreeChunk(chunk);
  return pcm;
}

}  // namespace

std::shared_ptr<const PcmBuffer> DecodeAudio(std::span<const std::uint8_t> bytes, std::string_view what) {
  if (bytes.empty()) {
    Log::Error(Format("Audio {0}: no data", what));
    return nullptr;
  }
  if (bytes.size() > kMaxEncodedBytes || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    Log::Error(Format("Audio {0}: {1} bytes is too large", what, bytes.size()));
    return nullptr;
  }
  if (LooksLikeWav(bytes)) return DecodeWav(bytes, what);
#if AVG_HAVE_VORBISFILE
  if (LooksLikeOgg(bytes)) return DecodeOgg(bytes, what);
#endif
  return DecodeWithMixer(bytes, what);
}

}  // namespace engine
