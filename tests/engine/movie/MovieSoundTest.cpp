/*
 * Plays generated movies through the player of the base fixture and judges the sound by the peak
 * level of one mixer bus and the count of active voices. No test hands the player an audio system:
 * one just has to exist when Play is called. Frame must run between a change and the level check
 * that follows it. The last test skips the player and inspects the decoder's samples directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "MovieFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/movie/MovieDecoder.h"

using namespace engine;
using namespace movietest;

namespace {

class MovieSoundTest : public MovieTest {
 protected:
  std::unique_ptr<AudioSystem> audio = std::make_unique<AudioSystem>(AudioOutputMode::HeadlessPull);

  void SetUp() override { audio->SetBusAnalyzer(true); }
  // Ends the audio system while the player in the base fixture still exists, the order
  // PlayerOutlivesTheAudioSystem exercises too.
  ~MovieSoundTest() override {
    audio.reset();
  }

  std::vector<std::uint8_t> Movie(float amplitude = 0.5f) {
    MovieSpec shape;
    shape.pictures = 20;  // 2 s
    shape.toneAmplitude = amplitude;
    return MakeMovie(shape);
  }
  // Gives the louder of the two channels. Without levels it returns -1, which would pass a check
  // for silence, so the expectation above the return fails the test by itself.
  float Peak() {
    auto levels = audio->GetBusLevels("BUS0");
    EXPECT_TRUE(levels);
    return levels ? std::max(levels->peak[0], levels->peak[1]) : -1;
  }
};

TEST_F(MovieSoundTest, SoundPlaysThroughTheMixerAtTheMovieVolume) {
  struct Case {
    float volume;
    float peak;
  };
  // The peak is the tone's 0.5 amplitude times the volume, so volume 0.5 gives 0.25. Volume 0 is
  // silent yet still holds a voice.
  for (const Case c : {Case{1, 0.5f}, Case{0.5f, 0.25f}, Case{0, 0}}) {
    SCOPED_TRACE("volume " + std::to_string(c.volume));
    player->SetData(Movie());
    player->SetVolume(c.volume);
    player->Play();
    EXPECT_EQ(audio->Mixer().ActiveVoices(), 1);
    Frame(10);
    EXPECT_NEAR(Peak(), c.peak, 0.04f);
    player->Stop();
    // Lets the stopped voice leave the mixer, so the next case counts only its own.
    Frame(3);
  }
}

TEST_F(MovieSoundTest, VolumeAppliesToPlayingSound) {
  player->SetData(Movie());
  player->Play();
  Frame(10);
  EXPECT_NEAR(Peak(), 0.5f, 0.04f);
  player->SetVolume(0.25f);
  Frame(5);
  EXPECT_NEAR(Peak(), 0.125f, 0.02f);
}

TEST_F(MovieSoundTest, SoundEndsWithTheMovie) {
  struct Case {
    const char* what;
    bool stop;  // else played to its end
    MovieStatus status;
  };
  for (const Case c : {Case{"stopped", true, MovieStatus::Stop}, Case{"played to its end", false, MovieStatus::PlayEnd}}) {
    SCOPED_TRACE(c.what);
    player->SetData(Movie());
    player->Play();
    // These 3 frames and the 57 below make 60, the movie's full 2 s.
    Frame(3);
    if (c.stop)
      player->Stop();
    else
      Frame(57);
    EXPECT_EQ(player->Status(), c.status);
    Frame(3);
    EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
    EXPECT_LT(Peak(), 1e-4f);
  }
}

TEST_F(MovieSoundTest, PauseHoldsTheSound) {
  player->SetData(Movie());
  player->Play();
  Frame(5);
  player->Pause(true);
  Frame(5);
  EXPECT_LT(Peak(), 1e-4f);
  // Silence alone would not tell a pause from a stop; the voice must be kept.
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 1);
  player->Pause(false);
  Frame(5);
  EXPECT_NEAR(Peak(), 0.5f, 0.04f);
}

TEST_F(MovieSoundTest, OtherSpeedsPlayWithoutSound) {
  player->SetData(Movie());
  player->SetSpeed(2);
  player->Play();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
  Frame(10);
  EXPECT_LT(Peak(), 1e-4f);
  EXPECT_EQ(player->Status(), MovieStatus::Playing);

  player->SetSpeed(1);
  player->Play();
  Frame(5);
  EXPECT_NEAR(Peak(), 0.5f, 0.04f);
  player->SetSpeed(1.5f);  // midway: the sound stops, the pictures go on
  Frame(5);
  EXPECT_LT(Peak(), 1e-4f);
  EXPECT_EQ(player->Status(), MovieStatus::Playing);
}

TEST_F(MovieSoundTest, DestroyingThePlayerEndsItsSound) {
  player->SetData(Movie());
  player->Play();
  Frame(3);
  GameObject::Destroy(root);
  Frame(3);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
  EXPECT_LT(Peak(), 1e-4f);
}

TEST_F(MovieSoundTest, PlayerOutlivesTheAudioSystem) {
  player->SetData(Movie());
  player->Play();
  Frame(3);
  audio.reset();
  // With the 3 frames before, this passes the 60-frame length, so the pictures must reach their
  // end without a mixer.
  Frame(60);
  EXPECT_EQ(player->Status(), MovieStatus::PlayEnd);
  audio = std::make_unique<AudioSystem>(AudioOutputMode::HeadlessPull);
  audio->SetBusAnalyzer(true);
  player->Play();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 1) << "a new audio system takes the sound";
  Frame(5);
  EXPECT_NEAR(Peak(), 0.5f, 0.04f);
}

TEST_F(MovieSoundTest, DecodedSoundLinesUpWithTheFirstPicture) {
  // Silence for the first half second, then the tone: the decoded sound must
  // start it at 0.5 s, with the codec's start-up padding taken off.
  for (int fps : {10, 30}) {
    SCOPED_TRACE(std::to_string(fps) + " fps");
    MovieSpec shape;
    shape.fps = fps;
    shape.pictures = fps;  // 1 s
    shape.silentLead = 0.5;
    MovieDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(std::make_shared<const std::vector<std::uint8_t>>(MakeMovie(shape)), true, error))
        << error;
    auto pcm = decoder.Audio();
    ASSERT_TRUE(pcm);
    EXPECT_NEAR(static_cast<double>(pcm->frames), 48000.0, 1152.0) << "one second, give or take a codec frame";
    std::size_t onset = pcm->frames;
    // Samples are interleaved in pairs, so f * 2 is the first channel of frame f. If no tone is
    // found, onset stays at the total length, near 48000, and the check against 24000 fails.
    for (std::size_t f = 0; f < pcm->frames; ++f)
      if (std::fabs(pcm->samples[f * 2]) > 0.05f) {
        onset = f;
        break;
      }
    EXPECT_NEAR(static_cast<double>(onset), 24000.0, 48.0) << "within a millisecond of 0.5 s";
  }
}

}  // namespace
