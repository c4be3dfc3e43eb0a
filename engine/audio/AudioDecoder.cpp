// Decoding is left to SDL: WAV through SDL_LoadWAV_RW (no device needed),
// anything else through SDL2_mixer's chunk loader. Both end in an
// SDL_AudioStream to the internal format.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/audio/AudioFormat.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr std::size_t kMaxEncodedBytes = std::size_t{1} << 30;

bool LooksLikeWav(std::span<const std::uint8_t> b) {
  return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// Converts `len` bytes of `format`/`channels`/`rate` audio to the internal format.
std::shared_ptr<PcmBuffer> Convert(const Uint8* data, Uint32 len, SDL_AudioFormat format, int channels, int rate,
                                   std::string_view what) {
  if (channels < 1 || channels > 8 || rate <= 0) {
    Log::Error(Format("Audio {0}: unsupported layout ({1} channels at {2} Hz)", what, channels, rate));
    return nullptr;
  }
  auto pcm = std::make_shared<PcmBuffer>();
  if (format == AUDIO_F32SYS && channels == kAudioChannels && rate == kAudioSampleRate) {
    std::size_t frames = len / (sizeof(float) * kAudioChannels);
    pcm->samples.resize(frames * kAudioChannels);
    if (frames) std::memcpy(pcm->samples.data(), data, frames * kAudioChannels * sizeof(float));
    pcm->frames = frames;
    return pcm;
  }
  // SDL_AudioCVT converts the whole buffer at once, so the resampled sound
  // keeps its full length (a streaming converter holds back its tail).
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
  return pcm;
}

std::shared_ptr<PcmBuffer> DecodeWav(std::span<const std::uint8_t> bytes, std::string_view what) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_AudioSpec spec{};
  Uint8* buffer = nullptr;
  Uint32 length = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length)) {
    Log::Error(Format("Audio {0}: not a readable WAV ({1})", what, SDL_GetError()));
    return nullptr;
  }
  auto pcm = Convert(buffer, length, spec.format, spec.channels, spec.freq, what);
  SDL_FreeWAV(buffer);
  return pcm;
}

std::shared_ptr<PcmBuffer> DecodeWithMixer(std::span<const std::uint8_t> bytes, std::string_view what) {
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) == 0) {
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
  return LooksLikeWav(bytes) ? DecodeWav(bytes, what) : DecodeWithMixer(bytes, what);
}

}  // namespace engine
