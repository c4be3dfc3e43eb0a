// A headless-pull audio system is fed by the frame loop and opens no SDL
// audio device; a device request that finds only SDL's dummy driver plays
// headless and closes what it opened.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "AudioFixture.h"

// The audio library's headers are private to engine_audio; these two C
// entry points (linked through it) are all the check needs.
extern "C" {
std::uint32_t SDL_WasInit(std::uint32_t flags);
int Mix_QuerySpec(int* frequency, std::uint16_t* format, int* channels);
}

using namespace engine;
using audiotest::Cue;
using audiotest::PeakOf;
using audiotest::ToneWav;

namespace {

constexpr std::uint32_t kSdlInitAudio = 0x00000010u;  // SDL_INIT_AUDIO

// True while SDL2_mixer has an audio device open.
bool MixerDeviceOpen() {
  int freq = 0, channels = 0;
  std::uint16_t format = 0;
  return Mix_QuerySpec(&freq, &format, &channels) != 0;
}

struct Open {
  bool sdlAudio;
  bool mixer;
};

Open Now() { return {SDL_WasInit(kSdlInitAudio) != 0, MixerDeviceOpen()}; }

TEST(AudioHeadlessDevice, HeadlessPullOpensNoDeviceWhilePlayingWav) {
  ASSERT_FALSE(MixerDeviceOpen()) << "an earlier test left a device open";
  const bool sdlBefore = SDL_WasInit(kSdlInitAudio) != 0;
  auto rt = std::make_unique<Runtime>();
  auto audio = std::make_unique<AudioSystem>(AudioOutputMode::HeadlessPull);
  EXPECT_EQ(audio->Mode(), AudioOutputMode::HeadlessPull);
  EXPECT_FALSE(MixerDeviceOpen()) << "opened by the constructor";
  if (!sdlBefore) {
    EXPECT_FALSE(SDL_WasInit(kSdlInitAudio)) << "SDL audio started by the constructor";
  }

  auto sheet = audio->AddCueSheet("se", AudioBank::Write({Cue("tone", ToneWav(48000, {0.5f, 0.5f}, 500), false, "SE")}));
  rt->RunFrames(1);
  ASSERT_TRUE(sheet->Bank());
  CuePlayer player;
  player.SetCue(sheet->Bank(), "tone");
  player.Start();
  rt->RunFrames(3);
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
  std::vector<float> out(1024 * kAudioChannels);
  audio->Render(out.data(), 1024);
  EXPECT_GT(PeakOf(out).left, 0.1f) << "the frame loop pulls the tone";
  const Open during = Now();
  EXPECT_FALSE(during.mixer) << "a WAV cue opened the device";
  if (!sdlBefore) {
    EXPECT_FALSE(during.sdlAudio) << "a WAV cue started SDL audio";
  }
  player.Stop();
  audio.reset();
  rt.reset();
  EXPECT_FALSE(MixerDeviceOpen());
}

TEST(AudioHeadlessDevice, ADeviceRequestOnTheDummyDriverPlaysHeadlessAndClosesIt) {
  ASSERT_FALSE(MixerDeviceOpen());
  const char* env = std::getenv("SDL_AUDIODRIVER");
  if (!env || std::string(env) != "dummy") GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
  const bool sdlBefore = SDL_WasInit(kSdlInitAudio) != 0;
  auto rt = std::make_unique<Runtime>();
  auto audio = std::make_unique<AudioSystem>(AudioOutputMode::Device);
  EXPECT_EQ(audio->Mode(), AudioOutputMode::HeadlessPull) << "the dummy driver is not a device";
  EXPECT_FALSE(MixerDeviceOpen()) << "the dummy device was left open";
  if (!sdlBefore) {
    EXPECT_FALSE(SDL_WasInit(kSdlInitAudio)) << "SDL audio left started";
  }
  rt->RunFrames(2);
  EXPECT_FALSE(MixerDeviceOpen());
  audio.reset();
  rt.reset();
}

}  // namespace
