/*
 * Tests clips and the component that plays them, against the headless audio system. Playback time
 * follows the runtime's frames, so the tests step the clock by whole frames and compare positions,
 * voice counts and rendered peaks with exact sample arithmetic. Each test starts with a
 * half-second tone and a source that has no clip yet.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

using namespace engine;
using audiotest::ToneWav;

namespace {

class AudioSourceTest : public audiotest::AudioTest {
 protected:
  // The base fixture is built before these members, so runtime and audio system exist by now. 500
  // ms at 48000 Hz are 24000 samples, the length that the frame counts below rely on.
  std::shared_ptr<AudioClip> clip = AudioClip::FromBytes("tone", ToneWav(48000, {0.5f}, 500));
  AudioSource* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, ClipKnowsItsLength) {
  struct Case {
    int rate;
    int channels;
    int ms;
  };
  for (const Case c : {Case{48000, 1, 500}, Case{48000, 2, 1250}, Case{22050, 1, 2000}}) {
    SCOPED_TRACE(testing::Message() << c.rate << " Hz, " << c.ms << " ms");
    auto made = AudioClip::FromBytes("c", ToneWav(c.rate, std::vector<float>(static_cast<std::size_t>(c.channels), 0.5f), c.ms));
    ASSERT_TRUE(made);
    EXPECT_NEAR(made->Length(), c.ms / 1000.0f, 0.001f);
    EXPECT_EQ(made->Frequency(), kAudioSampleRate);
    // Clips are converted to the output rate, so each millisecond gives 48 samples whatever the
    // file's rate: the 22050 Hz tone of 2000 ms becomes about 96000. The channel count does not
    // change the number.
    EXPECT_NEAR(static_cast<double>(made->Samples()), c.ms * 48.0, 2.0);
  }
}

TEST_F(AudioSourceTest, GarbageBytesGiveNoClip) {
  Log::ResetCounts();
  const std::vector<std::uint8_t> garbage = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 9, 9};
  EXPECT_FALSE(AudioClip::FromBytes("bad", garbage));
  EXPECT_FALSE(AudioClip::FromBytes("empty", {}));
  EXPECT_EQ(Log::Count(LogLevel::Error), 2);
}

TEST_F(AudioSourceTest, PlaysOnTheFrameClockAndEnds) {
  ASSERT_TRUE(clip);
  source->SetClip(clip);
  EXPECT_FALSE(source->IsPlaying());
  source->Play();
  EXPECT_TRUE(source->IsPlaying());
  // Six steps of 1/30 s make 0.2 s.
  Frame(6);
  EXPECT_FLOAT_EQ(source->Time(), 0.2f);
  // After 14 steps 22400 of the 24000 samples are played. The 15th step reaches 24000 exactly,
  // which ends playback and sets the time back to 0.
  Frame(8);
  EXPECT_TRUE(source->IsPlaying());
  Frame();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->Time(), 0.0f);
}

TEST_F(AudioSourceTest, LoopsAndStops) {
  source->SetClip(clip);
  source->SetLoop(true);
  source->SetVolume(0.5f);
  source->Play();
  Frame(20);  // 32000 samples into a 24000-sample clip
  EXPECT_TRUE(source->IsPlaying());
  // One full pass is taken off: 32000 - 24000 = 8000 samples.
  EXPECT_NEAR(source->Time(), 8000.0f / 48000, 1e-5f);
  // The tone's 0.5 times the volume 0.5.
  EXPECT_NEAR(audiotest::PeakOf(Render(4800)).left, 0.25f, 0.005f);
  source->Stop();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(audiotest::PeakOf(Render(1600)).left, 0.0f);
}

TEST_F(AudioSourceTest, PlayStartsOverAndDestroyingTheObjectStopsIt) {
  source->SetClip(clip);
  source->Play();
  Frame(5);
  source->Play();
  EXPECT_EQ(source->Time(), 0.0f);
  // Playing again replaces the running voice and does not add a second one.
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 1);
  GameObject::Destroy(&source->Owner());
  // The voice is checked after a frame has run, which gives the destruction time to take effect.
  Frame();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, WithoutAClipOrSystemPlayIsALoggedNoOp) {
  Log::ResetCounts();
  // The first warning comes from the missing clip, the second from playing after the audio system
  // is gone.
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  audio.reset();
  source->SetClip(clip);
  source->Play();
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(Log::Count(LogLevel::Warning), 2);
}

}  // namespace
