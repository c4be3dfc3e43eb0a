/*
 * Resolves a cue by name in its bank and hands the resulting samples or stream to the mixer as a
 * voice of owner_. Start does the lookup and category work; later calls reach its voices only
 * through owner_, so one Stop, Pause or SetVolume covers overlapping playbacks. Without a mixer,
 * volume and pause are kept in owner_ itself, and Start reports an error.
 */
#include "engine/audio/CuePlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// 48 at 48,000 Hz, so the longest fade, 600,000 ms, is 28,800,000 frames and fits a 32-bit int.
constexpr int kFramesPerMs = kAudioSampleRate / 1000;
}

CuePlayer::CuePlayer(AudioSystem* system) : system_(system ? system : AudioSystem::Current()) {
  if (system_) {
    system_->Mixer().Register(owner_);
    system_->AddPlayer(*this);
  }
}

CuePlayer::~CuePlayer() {
  // Without the mixer the system is gone too.
  if (owner_.mixer) {
    system_->RemovePlayer(*this);
    owner_.mixer->Unregister(owner_);
  }
}

void CuePlayer::SetFadeInTime(int ms) { fadeInMs_ = std::clamp(ms, 0, kMaxFadeMs); }
void CuePlayer::SetFadeOutTime(int ms) { fadeOutMs_ = std::clamp(ms, 0, kMaxFadeMs); }

void CuePlayer::SetCue(std::shared_ptr<AudioBank> bank, std::string_view cue) {
  bank_ = std::move(bank);
  cue_ = std::string(cue);
}

void CuePlayer::SetVolume(float volume) {
  // std::max below would let a NaN through, since comparisons with it are false.
  if (!std::isfinite(volume)) return;
  volume = std::max(volume, 0.0f);
  if (owner_.mixer)
    owner_.mixer->SetVolume(owner_, volume);
  else
    owner_.volume = volume;
}

bool CuePlayer::Fail(std::string_view why) {
  Log::Error(Format("Cue player: {0}", why));
  error_ = true;
  return false;
}

void CuePlayer::Start() {
  error_ = false;
  if (!owner_.mixer) {
    Fail("no audio system");
    return;
  }
  if (!bank_ || bank_->Removed()) {
    Fail(Format("cue \"{0}\" has no loaded bank", cue_));
    return;
  }
  const AudioBank::Cue* cue = bank_->Find(cue_);
  if (!cue && bank_->DecodeFailed(cue_)) {
    error_ = true;  // its first play said why; it stays silent
    return;
  }
  if (!cue) {
    Fail(Format("bank {0} has no cue \"{1}\"", bank_->Name(), cue_));
    return;
  }
  AudioBank::Playback playback = bank_->Play(*cue);
  if (!playback.samples && !playback.stream) {
    error_ = true;  // the decoder has said why, once
    return;
  }
  const std::string& categoryName = category_.empty() ? cue->category : category_;
  int category = -1;
  if (!categoryName.empty()) {
    category = system_->CategoryIndex(categoryName);
    // Only a warning: the cue still plays, with category -1 and no room made for it.
    if (category < 0) Log::Warning(Format("Cue player: unknown category \"{0}\"", categoryName));
  }
  // Must precede the next line: if the limit fades out this very player, FadeOutForLimit sets
  // stopped_, which the new playback then clears.
  if (category >= 0) system_->MakeRoomInCategory(category, *this);
  stopped_ = false;
  startedCategory_ = category;
  startSerial_ = system_->NextStartSerial();
  AudioMixer::VoiceStart start;
  start.samples = std::move(playback.samples);
  start.stream = std::move(playback.stream);
  start.tag = bank_.get();
  start.category = category;
  start.loop = loop_.value_or(cue->loop);
  start.fadeInFrames = fader_ ? fadeInMs_ * kFramesPerMs : 0;
  if (!owner_.mixer->StartVoice(owner_, start)) error_ = true;
}

void CuePlayer::Stop() {
  error_ = false;
  // Set at once, so IsSoundingUnfaded is false while voices are still fading.
  stopped_ = true;
  if (owner_.mixer) owner_.mixer->StopVoices(owner_, fader_ ? fadeOutMs_ * kFramesPerMs : 0);
}

// Unlike Stop, leaves error_ as it was.
void CuePlayer::FadeOutForLimit(int ms) {
  stopped_ = true;
  if (owner_.mixer) owner_.mixer->StopVoices(owner_, std::clamp(ms, 0, kMaxFadeMs) * kFramesPerMs);
}

bool CuePlayer::IsSoundingUnfaded() const {
  if (stopped_ || error_ || !owner_.mixer) return false;
  const AudioMixer::OwnerState s = owner_.mixer->State(owner_);
  return s.live > 0 || s.pending > 0;
}

void CuePlayer::Pause(bool paused) {
  if (owner_.mixer)
    owner_.mixer->SetPaused(owner_, paused);
  else
    owner_.paused = paused;
}

CuePlayerStatus CuePlayer::Status() const {
  // A failed Start hides earlier playbacks that still sound, until the next Start or Stop clears
  // the error.
  if (error_) return CuePlayerStatus::Error;
  AudioMixer::OwnerState s;
  if (owner_.mixer) s = owner_.mixer->State(owner_);
  // Live wins over pending: one sounding voice and one still preparing give Playing.
  if (s.live > 0) return CuePlayerStatus::Playing;
  if (s.pending > 0) return CuePlayerStatus::Prep;
  return s.lastEnd == VoiceEnd::Ended ? CuePlayerStatus::PlayEnd : CuePlayerStatus::Stop;
}

}  // namespace engine
