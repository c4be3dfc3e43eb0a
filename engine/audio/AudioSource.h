#pragma once
// A component that plays one AudioClip at a time through the live
// AudioSystem's mixer, outside every category, on the first bus.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Component {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);  // settings only, never the playback
  ~AudioSource() override;

  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }
  // Stops what is playing.
  void SetClip(std::shared_ptr<AudioClip> clip);
  float Volume() const { return owner_.volume; }
  void SetVolume(float volume);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);

  // Plays the clip from its start (a playing one starts over).
  void Play();
  void Stop();
  bool IsPlaying() const;
  // Play position in seconds; 0 when stopped.
  float Time() const;

  void OnDestroy() override;

 private:
  bool Attach();
  void Detach();

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  VoiceOwner owner_;
};

}  // namespace engine
