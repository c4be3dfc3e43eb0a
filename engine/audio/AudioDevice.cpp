#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

constexpr int kDeviceBufferFrames = 1024;

void SDLCALL PullFromMixer(void* mixer, Uint8* stream, int len) {
  const auto frames = static_cast<std::size_t>(len) / (sizeof(float) * kAudioChannels);
  static_cast<AudioMixer*>(mixer)->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

bool AudioDevice::OpenMixer(bool dummyDriver) {
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (dummyDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
    const int rc = SDL_InitSubSystem(SDL_INIT_AUDIO);
    if (dummyDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    if (rc != 0) {
      Log::Warning(Format("Audio: SDL audio does not start ({0})", SDL_GetError()));
      return false;
    }
    ownsSubsystem_ = true;
  }
  // No format changes allowed: SDL converts for the hardware, so the mixer
  // and SDL2_mixer's decoder both see exactly the internal format.
  if (Mix_OpenAudioDevice(kAudioSampleRate, AUDIO_F32SYS, kAudioChannels, kDeviceBufferFrames, nullptr, 0) != 0) {
    Log::Warning(Format("Audio: no audio device ({0})", Mix_GetError()));
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsSubsystem_ = false;
    return false;
  }
  mixerOpen_ = true;
  return true;
}

AudioOutputMode AudioDevice::Open(AudioOutputMode requested, AudioMixer& mixer) {
  Close();
  if (requested == AudioOutputMode::Device) {
    if (OpenMixer(false)) {
      // SDL's dummy driver consumes in real time, not on our clock: a run on
      // it is headless and follows the frame loop instead.
      const char* driver = SDL_GetCurrentAudioDriver();
      if (!driver || SDL_strcmp(driver, "dummy") != 0) {
        Mix_HookMusic(&PullFromMixer, &mixer);
        hooked_ = true;
        return AudioOutputMode::Device;
      }
      Log::Info("Audio: SDL's dummy driver; playing headless, pulled by the frame loop");
      Close();  // its thread would only burn time; decoders reopen it if they need it
      headless_ = this;
      return AudioOutputMode::HeadlessPull;
    }
    Log::Warning("Audio: playing headless, pulled by the frame loop");
  }
  // Nothing is opened: the frame loop pulls from the mixer, and only a sound
  // that needs SDL2_mixer's decoders opens the dummy device (OpenForDecoding).
  headless_ = this;
  return AudioOutputMode::HeadlessPull;
}

bool AudioDevice::OpenForDecoding() {
  AudioDevice* d = headless_;
  if (!d) return false;
  if (d->mixerOpen_) return true;
  if (d->decoderTried_) return false;
  d->decoderTried_ = true;
  if (!d->OpenMixer(true)) {
    Log::Info("Audio: no decoder device; only WAV and Ogg Vorbis audio decode");
    return false;
  }
  return true;
}

void AudioDevice::Close() {
  if (headless_ == this) headless_ = nullptr;
  decoderTried_ = false;
  if (hooked_) Mix_HookMusic(nullptr, nullptr);  // waits out a running callback
  hooked_ = false;
  if (mixerOpen_) Mix_CloseAudio();
  mixerOpen_ = false;
  if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  ownsSubsystem_ = false;
}

}  // namespace engine
