/*
 * Drives cue players through their states and checks both the status and the samples that come
 * out. A player is given a bank and cue name, then started; its status moves from Prep to Playing
 * once audio is mixed, and on to PlayEnd or Stop. Time passes only when a test runs frames or
 * renders samples, so ends and fades can be predicted exactly. One 30 fps frame is 1600 samples at
 * 48 kHz, which lets the tests mix both units.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"

using namespace engine;
using audiotest::Cue;
using audiotest::PeakOf;
using audiotest::ToneWav;

namespace {

// The bank is a default member initialiser, so it is loaded while the fixture is being
// constructed, after the base class and before SetUp.
class AudioCuePlayerTest : public audiotest::AudioTest {
 protected:
  // Cues of whole frames at 30 fps: 500 ms is 15 frames, 1000 ms is 30.
  std::shared_ptr<AudioBank> bank = LoadBank("se", {
                                                       Cue("half", ToneWav(48000, {0.5f, 0.5f}, 500), false, "SE"),
                                                       Cue("one", ToneWav(48000, {0.5f, 0.5f}, 1000), false, "SE"),
                                                       Cue("loop", ToneWav(48000, {0.5f, 0.5f}, 500), true, "SE"),
                                                       Cue("voice", ToneWav(48000, {0.5f, 0.5f}, 500), false, "VOICE"),
                                                   });
};

TEST_F(AudioCuePlayerTest, CuePlaysToPlayEndOnTheFixedStepClock) {
  struct Case {
    const char* cue;
    int frames;
  };
  for (const Case c : {Case{"half", 15}, Case{"one", 30}}) {
    SCOPED_TRACE(c.cue);
    CuePlayer player;
    EXPECT_EQ(player.Status(), CuePlayerStatus::Stop);
    player.SetCue(bank, c.cue);
    player.Start();
    EXPECT_EQ(player.Status(), CuePlayerStatus::Prep) << "nothing mixed yet";
    Frame();
    EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
    // One frame has already run, so a 15-frame cue stands at 1 + 13 = 14 frames here and the next
    // frame is its last.
    Frame(c.frames - 2);
    EXPECT_EQ(player.Status(), CuePlayerStatus::Playing) << "one frame short of its length";
    Frame();
    EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
    // PlayEnd is kept as time goes on; it takes the Stop below to bring the player back to Stop.
    Frame(5);
    EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
    player.Stop();
    EXPECT_EQ(player.Status(), CuePlayerStatus::Stop);
  }
}

// An empty optional means SetLoop is not called and the cue's own flag decides; a value set on the
// player wins in both directions.
TEST_F(AudioCuePlayerTest, LoopsByThePlayersSettingOrTheCuesFlag) {
  struct Case {
    const char* what;
    const char* cue;
    std::optional<bool> loop;
    bool loops;
  };
  const Case cases[] = {
      {"cue flag on", "loop", std::nullopt, true},
      {"cue flag off", "half", std::nullopt, false},
      {"player turns it on", "half", true, true},
      {"player turns it off", "loop", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CuePlayer player;
    player.SetCue(bank, c.cue);
    if (c.loop) player.SetLoop(*c.loop);
    player.Start();
    // This is 52 frames, while three plays of a 15-frame cue take 45.
    Frame(15 * 3 + 7);  // well past three lengths
    if (c.loops) {
      EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
      EXPECT_NEAR(PeakOf(Render(4800)).left, 0.5f, 0.01f) << "the loop keeps sounding";
    } else {
      EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
    }
  }
}

TEST_F(AudioCuePlayerTest, FadeOutStopGoesFromPlayingToStopAfterTheFadeTime) {
  CuePlayer player;
  player.AttachFader();
  player.SetFadeOutTime(500);  // 15 frames
  player.SetCue(bank, "loop");
  player.Start();
  Frame(3);
  ASSERT_EQ(player.Status(), CuePlayerStatus::Playing);
  // With a fader attached, Stop begins the fade and the voice keeps sounding, so the status stays
  // Playing until the fade has run out.
  player.Stop();
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing) << "fading out";
  Frame(7);
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
  // Halfway through the fade the level is about half.
  const float mid = PeakOf(Render(480)).left;
  // 7 frames are 11200 of the fade's 24000 samples. A linear fade leaves a gain of about 0.53
  // there, so the 0.5 tone peaks near 0.27.
  EXPECT_GT(mid, 0.15f);
  EXPECT_LT(mid, 0.35f);
  // 7 frames and 480 samples of 15 frames' fade are done.
  Frame(7);
  // 14 frames and 480 samples make 22880 of 24000, so 1120 samples of fade remain and the next
  // frame of 1600 finishes it.
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
  Frame();
  EXPECT_EQ(player.Status(), CuePlayerStatus::Stop);
  EXPECT_EQ(PeakOf(Render(1600)).left, 0.0f);
}

TEST_F(AudioCuePlayerTest, StopWithoutAFaderIsImmediate) {
  CuePlayer player;
  player.SetFadeOutTime(500);  // no fader attached: ignored
  player.SetCue(bank, "loop");
  player.Start();
  Frame(2);
  player.Stop();
  EXPECT_EQ(player.Status(), CuePlayerStatus::Stop);
  EXPECT_EQ(PeakOf(Render(1600)).left, 0.0f);
}

TEST_F(AudioCuePlayerTest, FaderFadesInFromSilence) {
  CuePlayer player;
  player.AttachFader();
  player.SetFadeInTime(100);  // 4800 samples
  player.SetCue(bank, "loop");
  player.Start();
  std::vector<float> out = Render(9600);
  // Samples are interleaved stereo, so 480 sample frames take 960 floats. A linear fade reaches a
  // gain of 0.1 by then, or 0.05 on the 0.5 tone, just under the limit below.
  const std::vector<float> first(out.begin(), out.begin() + 480 * 2);
  EXPECT_LT(PeakOf(first).left, 0.06f) << "the first tenth of the fade is quiet";
  EXPECT_NEAR(PeakOf(out, 4800).left, 0.5f, 0.01f) << "full level after the fade";
}

TEST_F(AudioCuePlayerTest, CategoryAndPlayerVolumesScaleTheSamples) {
  struct Case {
    float category;
    float player;
  };
  const Case cases[] = {{1, 1}, {0.5f, 1}, {0.25f, 1}, {0, 1}, {1, 0.5f}, {0.5f, 0.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "category " << c.category << " player " << c.player);
    ASSERT_TRUE(audio->SetCategoryVolume("SE", c.category));
    // The player lives for one case, and its looping playback has to end with it; a voice left
    // over would add to the peak of the next case.
    CuePlayer player;
    player.SetCue(bank, "loop");
    player.SetVolume(c.player);
    player.Start();
    const audiotest::Peak p = PeakOf(Render(4800));
    EXPECT_NEAR(p.left, 0.5f * c.category * c.player, 0.005f);
    EXPECT_NEAR(p.right, 0.5f * c.category * c.player, 0.005f);
  }
}

TEST_F(AudioCuePlayerTest, PlayersOwnCategoryOverridesTheCues) {
  ASSERT_TRUE(audio->SetCategoryVolume("SE", 1.0f));
  ASSERT_TRUE(audio->SetCategoryVolume("BGM", 0.2f));
  CuePlayer player;
  // The cue is in SE, whose volume is 1.0, so a peak of 0.5 * 0.2 = 0.1 shows that the player's
  // BGM was used instead.
  player.SetCategory("BGM");
  player.SetCue(bank, "loop");
  player.Start();
  EXPECT_NEAR(PeakOf(Render(4800)).left, 0.1f, 0.005f);
  // A volume set while playing applies at once.
  ASSERT_TRUE(audio->SetCategoryVolume("BGM", 0.4f));
  EXPECT_NEAR(PeakOf(Render(4800)).left, 0.2f, 0.005f);
  EXPECT_FALSE(audio->SetCategoryVolume("NOPE", 1.0f));
  EXPECT_EQ(audio->CategoryVolume("BGM"), 0.4f);
}

TEST_F(AudioCuePlayerTest, PausedPlaybackHoldsItsPlace) {
  CuePlayer player;
  player.SetCue(bank, "half");
  player.Start();
  Frame(5);
  player.Pause(true);
  Frame(30);
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing) << "paused, not ended";
  EXPECT_EQ(PeakOf(Render(1600)).left, 0.0f);
  player.Pause(false);
  // The 5 frames before the pause and these 9 make 14 of 15. The 30 paused frames and the paused
  // render do not count.
  Frame(9);
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
  Frame();
  EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
}

TEST_F(AudioCuePlayerTest, EachStartIsAPlaybackOfItsOwn) {
  CuePlayer player;
  player.SetCue(bank, "half");
  player.Start();
  Frame(10);
  player.Start();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 2);
  // 2400 samples are 1.5 frames. With the 5 frames after them the first playback reaches 16.5
  // frames and has ended, while the second is at 6.5 of 15 and keeps the player's status at
  // Playing.
  Render(2400);
  Frame(5);
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing) << "the second is still going";
  Frame(10);
  EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
}

TEST_F(AudioCuePlayerTest, StartWithoutAPlayableCueIsALoggedError) {
  struct Case {
    const char* what;
    std::shared_ptr<AudioBank> bank;
    const char* cue;
  };
  const Case cases[] = {{"no bank", nullptr, "one"}, {"unknown cue", bank, "two"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ResetCounts();
    CuePlayer player;
    player.SetCue(c.bank, c.cue);
    player.Start();
    EXPECT_EQ(player.Status(), CuePlayerStatus::Error);
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    player.SetCue(bank, "one");
    player.Start();
    EXPECT_EQ(player.Status(), CuePlayerStatus::Prep) << "a good start clears the error";
  }
}

TEST_F(AudioCuePlayerTest, PlayerOutlivingTheAudioSystemIsHarmless) {
  // Held by pointer so that the player can be destroyed at a chosen moment, after the audio system
  // it played on.
  auto player = std::make_unique<CuePlayer>();
  player->SetCue(bank, "loop");
  player->Start();
  Frame();
  audio.reset();
  EXPECT_EQ(player->Status(), CuePlayerStatus::Stop);
  Log::ResetCounts();
  player->Start();
  EXPECT_EQ(player->Status(), CuePlayerStatus::Error);
  player->Stop();
  player->SetVolume(0.5f);
  player.reset();
  // The one line comes from the failed Start; Stop, SetVolume and the destructor must stay quiet
  // without an audio system.
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

}  // namespace
