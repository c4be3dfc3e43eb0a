#pragma once
// Plays cues of loaded banks through the AudioSystem's mixer. Each Start
// begins a new playback of the set cue (a sound effect player can overlap
// itself); Stop ends all of them, fading out when a fader is attached.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioSystem;

enum class CuePlayerStatus { Stop = 0, Prep = 1, Playing = 2, PlayEnd = 3, Error = 4 };

class CuePlayer {
 public:
  static constexpr int kMaxFadeMs = 10 * 60 * 1000;

  // A player on `system` (by default the live one); without one every Start
  // is an Error.
  explicit CuePlayer(AudioSystem* system = nullptr);
  ~CuePlayer();
  CuePlayer(const CuePlayer&) = delete;
  CuePlayer& operator=(const CuePlayer&) = delete;

  // ---- fader: with one attached, playbacks fade in as they start and Stop
  // fades them out, over whole milliseconds.
  void AttachFader() { fader_ = true; }
  void DetachFader() { fader_ = false; }
  bool HasFader() const { return fader_; }
  void SetFadeInTime(int ms);
  void SetFadeOutTime(int ms);
  int FadeInTime() const { return fadeInMs_; }
  int FadeOutTime() const { return fadeOutMs_; }

  // ---- what plays next Start
  void SetCue(std::shared_ptr<AudioBank> bank, std::string_view cue);
  // Loops whatever the cue's own flag says; until called, the cue's flag holds.
  void SetLoop(bool loop) { loop_ = loop; }
  // The category this player's playbacks belong to; "" (the default) uses the
  // category the bank gives the cue.
  void SetCategory(std::string_view category) { category_ = std::string(category); }

  // Applies to playing sounds at once.
  void SetVolume(float volume);
  float Volume() const { return owner_.volume; }

  // A category with a cue limit (the audio configuration's "maxCues") may
  // first push out its oldest sounding cue, which fades out over the
  // category's cross-fade.
  void Start();
  void Stop();
  void Pause(bool paused);
  bool IsPaused() const { return owner_.paused; }
  CuePlayerStatus Status() const;

  const std::string& CueName() const { return cue_; }
  // The category index of the last playback started (-1: none), and whether
  // it still sounds without having been told to stop.
  int SoundingCategory() const { return startedCategory_; }
  bool IsSoundingUnfaded() const;
  std::uint64_t StartSerial() const { return startSerial_; }
  // Stops as a category limit asks: over `ms` whatever the fader says.
  void FadeOutForLimit(int ms);

 private:
  bool Fail(std::string_view why);

  AudioSystem* system_ = nullptr;  // valid while owner_.mixer is set
  VoiceOwner owner_;
  std::shared_ptr<AudioBank> bank_;
  std::string cue_;
  std::optional<bool> loop_;
  std::string category_;
  bool fader_ = false;
  int fadeInMs_ = 0;
  int fadeOutMs_ = 0;
  bool error_ = false;
  bool stopped_ = false;  // told to stop since the last Start
  int startedCategory_ = -1;
  std::uint64_t startSerial_ = 0;
};

}  // namespace engine
