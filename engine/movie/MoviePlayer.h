#pragma once
// A component that plays a movie file held in memory onto a Texture (a
// RawImage, or anything else, shows Target()), its sound through the live
// AudioSystem's mixer.
//
// The movie clock follows the frame clock: every frame that ends after Play
// moves it on by that frame's unscaled time times the speed (headless, the
// fixed step), so the picture shown N frames after Play is always the same.
// Unscaled time, because the mixer pulls sound on it too and the two must
// stay together; a paused game (time scale 0) does not freeze its movie.
//
//   auto* player = obj->AddComponent<engine::MoviePlayer>();
//   rawImage->SetTexture(player->Target());
//   player->SetData(std::move(bytes));
//   player->SetVolume(movieVolume);
//   player->Play();
//   ... each frame: player->Status() == MovieStatus::PlayEnd
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace engine {

class MovieDecoder;

// The numbers are part of the contract: game code compares them.
enum class MovieStatus {
  Stop = 0,
  // 1..4 and 9: stages of preparing. Play prepares within the call (the file
  // is in memory), so this player passes through them without reporting them.
  ReadingHeader = 1,
  WaitingToPrepare = 2,
  Preparing = 3,
  Prepared = 4,
  Playing = 5,
  PlayEnd = 6,
  Error = 7,
  // Stop ends playback within the call, so this is never reported either.
  Stopping = 8,
  FirstPictureReady = 9,
};

class MoviePlayer : public Component {
 public:
  static constexpr float kMaxSpeed = 16;

  MoviePlayer();
  // Copies the data, speed and volume; the copy draws onto a texture of its own.
  MoviePlayer(const MoviePlayer& other);
  ~MoviePlayer() override;

  // The movie file's bytes (as MovieEncoder writes them). Stops what is
  // playing.
  void SetData(std::vector<std::uint8_t> bytes);
  bool HasData() const { return data_ != nullptr; }

  // 1 is normal speed; values outside 0..kMaxSpeed are clamped. Sound plays
  // at speed 1 only: any other speed silences the movie until the next Play.
  void SetSpeed(float speed);
  float Speed() const { return speed_; }
  // 0..1 and above; applies to playing sound at once.
  void SetVolume(float volume);
  float Volume() const { return volume_; }

  // Starts from the beginning (a playing movie starts over). The first
  // picture is on Target() when Play returns, and the status is Playing, or
  // Error (logged) when the data does not decode.
  void Play();
  // Ends playback: status Stop; the last picture stays on the texture.
  void Stop();
  // Holds the picture and the sound; Play and Stop clear it.
  void Pause(bool paused);
  bool IsPaused() const { return paused_; }

  MovieStatus Status() const { return status_; }
  // The texture the pictures go to: the same one for the player's life,
  // resized to the movie on Play.
  const std::shared_ptr<Texture>& Target() const { return texture_; }

  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void Fail(std::string_view why);
  void Release();
  void StopSound();

  std::shared_ptr<const std::vector<std::uint8_t>> data_;
  std::shared_ptr<Texture> texture_;
  std::unique_ptr<MovieDecoder> decoder_;
  MovieStatus status_ = MovieStatus::Stop;
  float speed_ = 1;
  float volume_ = 1;
  bool paused_ = false;
  double clock_ = 0;  // movie seconds since the first picture
  bool sounding_ = false;  // a voice was started for this playback
  VoiceOwner voice_;
};

}  // namespace engine
