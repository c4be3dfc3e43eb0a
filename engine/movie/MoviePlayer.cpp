#include "engine/movie/MoviePlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/movie/MovieDecoder.h"

namespace engine {
namespace {
// The clock counts as having reached the end this close to it, so a movie of
// N fixed steps ends on the Nth frame whatever the float sum gives.
constexpr double kEndSlack = 1e-6;
}  // namespace

MoviePlayer::MoviePlayer() : texture_(std::make_shared<Texture>()) { texture_->SetName("Movie"); }

MoviePlayer::MoviePlayer(const MoviePlayer& other)
    : Component(other),
      data_(other.data_),
      texture_(std::make_shared<Texture>()),
      speed_(other.speed_),
      volume_(other.volume_) {
  texture_->SetName(other.texture_->Name());
}

MoviePlayer::~MoviePlayer() {
  Release();
  if (voice_.mixer) voice_.mixer->Unregister(voice_);
}

void MoviePlayer::SetData(std::vector<std::uint8_t> bytes) {
  if (status_ != MovieStatus::Stop) Stop();
  data_ = bytes.empty() ? nullptr : std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
}

void MoviePlayer::SetSpeed(float speed) {
  if (std::isnan(speed)) return;
  speed = std::clamp(speed, 0.0f, kMaxSpeed);
  // The mixer plays samples at their own rate only: at any other speed the
  // sound would run apart from the pictures.
  if (speed != 1 && sounding_) StopSound();
  speed_ = speed;
}

void MoviePlayer::SetVolume(float volume) {
  if (!std::isfinite(volume)) return;
  volume_ = std::max(volume, 0.0f);
  if (voice_.mixer)
    voice_.mixer->SetVolume(voice_, volume_);
  else
    voice_.volume = volume_;
}

void MoviePlayer::Fail(std::string_view why) {
  Log::Error(Format("Movie player on \"{0}\": {1}", OwnerPtr() ? Owner().Name() : std::string("?"), why));
  Release();
  status_ = MovieStatus::Error;
}

void MoviePlayer::StopSound() {
  if (sounding_ && voice_.mixer) voice_.mixer->StopVoices(voice_, 0);
  sounding_ = false;
}

void MoviePlayer::Release() {
  StopSound();
  // The picture drawn at another size is made by the decoder's converter: it
  // goes with the decoder (the painter scales the last picture itself).
  texture_->SetScaledCopy(nullptr);
  decoder_.reset();
  paused_ = false;
  if (voice_.mixer) voice_.mixer->SetPaused(voice_, false);
}

void MoviePlayer::Play() {
  Release();
  clock_ = 0;
  status_ = MovieStatus::Stop;
  if (!data_) {
    Fail("no movie data was set");
    return;
  }
  AudioSystem* audio = AudioSystem::Current();
  const bool withSound = audio && speed_ == 1;
  decoder_ = std::make_unique<MovieDecoder>();
  std::string error;
  if (!decoder_->Open(data_, withSound, error) || !decoder_->ShowAt(0, *texture_, error)) {
    Fail(error);
    return;
  }
  if (auto pcm = decoder_->Audio(); pcm && withSound) {
    if (voice_.mixer != &audio->Mixer()) {
      if (voice_.mixer) voice_.mixer->Unregister(voice_);
      audio->Mixer().Register(voice_);
    }
    voice_.mixer->SetVolume(voice_, volume_);
    AudioMixer::VoiceStart start;
    start.pcm = std::move(pcm);
    start.tag = this;
    // Failing to get a voice (the mixer logs it) leaves the movie silent.
    sounding_ = voice_.mixer->StartVoice(voice_, start);
  }
  status_ = MovieStatus::Playing;
}

void MoviePlayer::Stop() {
  Release();
  status_ = MovieStatus::Stop;
}

void MoviePlayer::Pause(bool paused) {
  if (status_ != MovieStatus::Playing) return;
  paused_ = paused;
  if (voice_.mixer) voice_.mixer->SetPaused(voice_, paused);
}

void MoviePlayer::LateUpdate() {
  if (status_ != MovieStatus::Playing || paused_ || !decoder_) return;
  Runtime* rt = Runtime::Current();
  if (!rt) return;
  clock_ += static_cast<double>(rt->UnscaledDeltaTime()) * speed_;
  const double length = decoder_->Length();
  const bool ended = clock_ + kEndSlack >= length;
  std::string error;
  if (!decoder_->ShowAt(ended ? length : clock_, *texture_, error)) {
    Fail(error);
    return;
  }
  if (ended) {
    Release();
    status_ = MovieStatus::PlayEnd;
  }
}

void MoviePlayer::OnDestroy() {
  Release();
  if (voice_.mixer) voice_.mixer->Unregister(voice_);
}

}  // namespace engine
