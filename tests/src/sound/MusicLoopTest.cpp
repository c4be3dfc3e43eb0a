#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "engine/audio/AudioBank.h"
#include "engine/audio/AudioMixer.h"

namespace soundtest {
namespace {

using avg::ENUM_SOUNDTYPE;

constexpr int kCueMs = 500;
constexpr int kFramesPerSecond = 30;

// A bank named like the music bank holding one short "bgm_title" cue whose
// own loop flag is `loop`.
std::shared_ptr<engine::AudioBank> ShortTitleBank(bool loop) {
  const std::vector<std::uint8_t> bytes =
      engine::AudioBank::Write({{"bgm_title", ToneWav(kCueMs, 523), loop, "BGM"}});
  return engine::AudioBank::Load("bgm", bytes);
}

class MusicLoopTest : public SoundTest {
 protected:
  // The level the analyser heard on the music's bus over its last interval.
  float Heard() const {
    std::optional<engine::BusLevels> levels = audio->GetBusLevels("BUS0");
    EXPECT_TRUE(levels.has_value()) << "the analyser of the music's bus is off";
    return levels ? std::max(levels->rms[0], levels->rms[1]) : 0.0f;
  }
  // Runs until `ms` milliseconds after the start.
  void RunTo(int ms) {
    const int target = ms * kFramesPerSecond / 1000;
    Step(target - frames_);
    frames_ = target;
  }
  void Started() { frames_ = 0; }

 private:
  int frames_ = 0;
};

// The title's music must keep sounding for as long as the title is shown:
// music on the music channel plays again after its length, whatever loop
// flag its bank gives the cue. The same cue on the effect channel plays once
// and falls silent, which shows that the checks below can hear an end.
TEST_F(MusicLoopTest, MusicPlaysAgainAfterItsLengthWhateverTheBankSays) {
  audio->SetBusAnalyzer(true);
  for (bool bankLoops : {true, false}) {
    SCOPED_TRACE(bankLoops ? "the bank marks the cue looping" : "the bank marks the cue as played once");
    Channel(ENUM_SOUNDTYPE::bgm)->Init(ShortTitleBank(bankLoops));
    sound->PlaySound(ENUM_SOUNDTYPE::bgm, 1u);  // as the title starts its music
    std::shared_ptr<engine::CuePlayer> player = Current(ENUM_SOUNDTYPE::bgm);
    ASSERT_NE(player, nullptr);
    Started();

    // Within the first play, past the first stretch of the fade-in.
    RunTo(kCueMs / 2);
    EXPECT_EQ(player->Status(), CuePlayerStatus::Playing);
    EXPECT_GT(Heard(), 0.0f);
    // A second and a fifth play: still playing, still heard.
    for (int ms : {kCueMs * 3 / 2, kCueMs * 9 / 2}) {
      SCOPED_TRACE(ms);
      RunTo(ms);
      EXPECT_EQ(player->Status(), CuePlayerStatus::Playing) << "the music ended after one play";
      EXPECT_GT(Heard(), 0.01f) << "nothing sounds after the music's length";
      EXPECT_EQ(audio->Mixer().ActiveVoices(), 1);
    }
    sound->StopAll();
    Step();
    EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);

    // The control: the same cue as a sound effect plays once.
    Channel(ENUM_SOUNDTYPE::effect)->Init(ShortTitleBank(bankLoops));
    Channel(ENUM_SOUNDTYPE::effect)->PlaySound("bgm_title", 0);
    std::shared_ptr<engine::CuePlayer> effect = Current(ENUM_SOUNDTYPE::effect);
    ASSERT_NE(effect, nullptr);
    Started();
    RunTo(kCueMs / 2);
    EXPECT_GT(Heard(), 0.0f);
    RunTo(kCueMs * 3 / 2);
    EXPECT_EQ(effect->Status(), CuePlayerStatus::PlayEnd);
    EXPECT_EQ(Heard(), 0.0f);
    sound->StopAll();
    Step();
  }
  EXPECT_EQ(log->Count("Cue player"), 0) << "every cue was found";
}

}  // namespace
}  // namespace soundtest
