/*
 * Plays looping tones through categories routed to different mixer buses and checks the levels the
 * analyser reports for each bus. SetUp registers the configuration, attaches one of its bus
 * settings, turns the analyser on and then loads the cues. Attaching looks a setting up by name in
 * the registered configuration, so registration has to come first. Levels follow what has been
 * mixed, so the tests run frames between starting or stopping a voice and reading its bus.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"

using namespace engine;
using audiotest::Cue;
using audiotest::ToneWav;

namespace {

// VOICE names BUS1, while BGM and SYSTEM name no bus. SE is left out altogether, so it shows the
// defaults: volume 1.0 and the first bus.
constexpr const char* kConfig = R"({
  "categories": [
    {"name": "BGM", "volume": 0.8},
    {"name": "VOICE", "volume": 1.0, "bus": "BUS1"},
    {"name": "SYSTEM", "volume": 0.5}
  ],
  "dspBusSettings": [
    {"name": "DspBusSetting_0", "buses": [{"name": "BUS0"}, {"name": "BUS1", "volume": 1.0}]},
    {"name": "Quiet", "buses": [{"name": "BUS0", "volume": 0.5}]}
  ]
})";

class AudioBusTest : public audiotest::AudioTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(audio->RegisterConfig(WriteFile("config.json", std::string(kConfig))));
    ASSERT_TRUE(audio->AttachDspBusSetting("DspBusSetting_0"));
    audio->SetBusAnalyzer(true);
    bank = LoadBank("voice", {Cue("line", ToneWav(48000, {0.5f, 0.25f}, 1000), true, "VOICE"),
                              Cue("se", ToneWav(48000, {0.5f, 0.5f}, 1000), true, "SE")});
  }
  std::shared_ptr<AudioBank> bank;
};

TEST_F(AudioBusTest, ConfigurationSetsCategoryVolumesAndAddsCategories) {
  EXPECT_EQ(audio->CategoryVolume("BGM"), 0.8f);
  EXPECT_EQ(audio->CategoryVolume("SE"), 1.0f) << "built-in categories stay";
  EXPECT_EQ(audio->CategoryVolume("SYSTEM"), 0.5f);
  EXPECT_FALSE(audio->CategoryVolume("NONE"));
  EXPECT_EQ(audio->AttachedDspBusSetting(), "DspBusSetting_0");
}

TEST_F(AudioBusTest, AnalyserReadsNearZeroOnSilenceAndTheToneLevelPerChannel) {
  Frame(10);
  // A bus of the attached setting reports levels even before a voice has played on it; silence is
  // a reading near zero, not an empty result.
  auto silent = audio->GetBusLevels("BUS1");
  ASSERT_TRUE(silent);
  EXPECT_EQ(silent->channels, 2);
  for (int c = 0; c < 2; ++c) {
    EXPECT_LT(silent->rms[c], 1e-4f);
    EXPECT_LT(silent->peak[c], 1e-4f);
    EXPECT_LT(silent->peakHold[c], 1e-4f);
  }

  CuePlayer voice;
  voice.SetCue(bank, "line");
  voice.Start();
  Frame(10);
  auto speaking = audio->GetBusLevels("BUS1");
  ASSERT_TRUE(speaking);
  const float amplitude[2] = {0.5f, 0.25f};
  for (int c = 0; c < 2; ++c) {
    SCOPED_TRACE(c);
    EXPECT_NEAR(speaking->peak[c], amplitude[c], 0.01f);
    // The RMS of a sine is its amplitude over the square root of two: 0.5 gives about 0.354 and
    // 0.25 about 0.177. The unequal amplitudes would also reveal swapped channels.
    EXPECT_NEAR(speaking->rms[c], amplitude[c] / std::sqrt(2.0f), 0.01f);
    EXPECT_GE(speaking->peakHold[c], speaking->peak[c]);
  }
  auto other = audio->GetBusLevels("BUS0");
  ASSERT_TRUE(other);
  EXPECT_LT(other->peak[0], 1e-4f) << "the voice plays on its own bus";
}

TEST_F(AudioBusTest, AnalyserFollowsTheVolumeAndHoldsThePeakAfterTheSoundStops) {
  CuePlayer voice;
  voice.SetCue(bank, "line");
  voice.SetVolume(0.5f);
  voice.Start();
  Frame(10);
  EXPECT_NEAR(audio->GetBusLevels("BUS1")->peak[0], 0.25f, 0.01f);

  voice.Stop();
  Frame(6);  // 200 ms: inside the one-second hold
  auto held = audio->GetBusLevels("BUS1");
  EXPECT_LT(held->peak[0], 1e-4f);
  EXPECT_NEAR(held->peakHold[0], 0.25f, 0.01f);
  // With the 6 frames before, this makes 36 frames or 1.2 s at 30 fps, past the one-second hold.
  Frame(30);
  EXPECT_LT(audio->GetBusLevels("BUS1")->peakHold[0], 1e-4f) << "the hold lets go after its time";
}

TEST_F(AudioBusTest, OtherCategoriesMixOnTheFirstBus) {
  CuePlayer effect;
  effect.SetCue(bank, "se");
  effect.Start();
  Frame(5);
  EXPECT_NEAR(audio->GetBusLevels("BUS0")->peak[1], 0.5f, 0.01f);
  EXPECT_LT(audio->GetBusLevels("BUS1")->peak[1], 1e-4f);
}

TEST_F(AudioBusTest, BusSettingVolumesScaleTheOutput) {
  // This takes the place of the setting attached in SetUp. The 0.5 tone at bus volume 0.5 then
  // peaks at 0.25.
  ASSERT_TRUE(audio->AttachDspBusSetting("Quiet"));
  CuePlayer effect;
  effect.SetCue(bank, "se");
  effect.Start();
  EXPECT_NEAR(audiotest::PeakOf(Render(4800)).left, 0.25f, 0.005f);
  EXPECT_FALSE(audio->GetBusLevels("BUS1")) << "Quiet has no BUS1";
}

TEST_F(AudioBusTest, AnalyserOffOrUnknownBusGivesNoLevels) {
  EXPECT_FALSE(audio->GetBusLevels("BUS9"));
  // BUS1 is known, so here the switched-off analyser alone accounts for the empty result.
  audio->SetBusAnalyzer(false);
  EXPECT_FALSE(audio->GetBusLevels("BUS1"));
}

TEST_F(AudioBusTest, BadConfigurationsAreLoggedAndKeepTheOldOne) {
  struct Case {
    const char* what;
    std::string text;
    bool written;
  };
  const Case cases[] = {
      {"missing file", "", false},
      {"not JSON", "{categories: [", true},
      {"not an object", "[1, 2]", true},
      {"categories not an array", R"({"categories": {"name": "BGM"}})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ResetCounts();
    const std::string path = c.written ? WriteFile("bad.json", c.text) : std::string("/nonexistent/audio.json");
    // A refused file must leave the registered configuration in force, so BGM still reads the 0.8
    // from SetUp after each case.
    EXPECT_FALSE(audio->RegisterConfig(path));
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
    EXPECT_EQ(audio->CategoryVolume("BGM"), 0.8f);
  }
  Log::ResetCounts();
  // The negative volume and the entry without a name are dropped, yet LOOPSE after them is
  // applied: a bad entry does not reject the whole file.
  EXPECT_TRUE(audio->RegisterConfig(WriteFile("partly.json", std::string(R"({"categories": [
    {"name": "BGM", "volume": -3}, {"volume": 1}, {"name": "LOOPSE", "volume": 0.3}]})"))));
  EXPECT_EQ(Log::Count(LogLevel::Error), 2) << "each malformed entry is logged and skipped";
  EXPECT_EQ(audio->CategoryVolume("LOOPSE"), 0.3f);
  EXPECT_FALSE(audio->AttachDspBusSetting("DspBusSetting_0")) << "the new file has no bus settings";
}

}  // namespace
