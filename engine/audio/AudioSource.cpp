/*
 * Plays a clip as one mixer voice. Registration waits for the first Play; until then settings live
 * in the component, and afterwards changes go through the mixer, whose audio thread may be reading
 * owner_. A mixer that goes away nulls owner_.mixer, so the next Play attaches to the current
 * system.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

// Only the volume is taken from owner_: a copied mixer pointer would claim a registration this
// object's address does not have.
AudioSource::AudioSource(const AudioSource& other) : Component(other), clip_(other.clip_), loop_(other.loop_) {
  owner_.volume = other.owner_.volume;
}

AudioSource::~AudioSource() { Detach(); }

void AudioSource::OnDestroy() { Detach(); }

bool AudioSource::Attach() {
  if (owner_.mixer) return true;
  AudioSystem* system = AudioSystem::Current();
  if (!system) return false;
  system->Mixer().Register(owner_);
  return true;
}

void AudioSource::Detach() {
  if (owner_.mixer) owner_.mixer->Unregister(owner_);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  Stop();
  clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
  // NaN would pass through std::clamp; infinities are ignored too, not clamped.
  if (!std::isfinite(volume)) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (owner_.mixer)
    owner_.mixer->SetVolume(owner_, volume);
  else
    owner_.volume = volume;
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (owner_.mixer) owner_.mixer->SetLoop(owner_, loop);
}

void AudioSource::Play() {
  if (!clip_) {
    Log::Warning("AudioSource: no clip to play");
    return;
  }
  if (!Attach()) {
    Log::Warning(Format("AudioSource: no audio system to play {0}", clip_->Name()));
    return;
  }
  // Ending the old voice first keeps this source to one voice.
  owner_.mixer->StopVoices(owner_, 0);
  AudioMixer::VoiceStart start;
  start.pcm = clip_->Pcm();
  start.tag = clip_.get();
  start.loop = loop_;
  owner_.mixer->StartVoice(owner_, start);
}

void AudioSource::Stop() {
  if (owner_.mixer) owner_.mixer->StopVoices(owner_, 0);
}

bool AudioSource::IsPlaying() const {
  if (!owner_.mixer) return false;
  AudioMixer::OwnerState s = owner_.mixer->State(owner_);
  // Pending counts too, so this is true right after a successful Play, before any mix.
  return s.pending + s.live > 0;
}

float AudioSource::Time() const {
  if (!owner_.mixer) return 0;
  const long long pos = owner_.mixer->Position(owner_);
  return pos < 0 ? 0.0f : static_cast<float>(static_cast<double>(pos) / kAudioSampleRate);
}

}  // namespace engine
