// The sample's sound banks and opening movie, packed by avgpack and played
// back headless the way the game will: banks registered as cue sheets from
// their bytes, the movie read whole from the packed folder.
#include <gtest/gtest.h>

#include "PackerFixture.h"

#if AVG_TEST_AUDIO && AVG_TEST_MOVIE
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/movie/MoviePlayer.h"
#include "engine/platform/File.h"

namespace packertest {
namespace {

class SampleMediaTest : public PackedSampleTest {
 protected:
  void SetUp() override {
    PackedSampleTest::SetUp();
    ASSERT_TRUE(report.Ok());
  }
  std::vector<std::uint8_t> Packed(const std::string& rel) {
    auto bytes = engine::File::ReadBytes((out / rel).string());
    return bytes ? *bytes : std::vector<std::uint8_t>{};
  }
};

TEST_F(SampleMediaTest, SoundBanksLoadAsynchronouslyAndKnowTheirCues) {
  engine::Runtime rt;
  engine::AudioSystem audio(engine::AudioOutputMode::HeadlessPull);
  ASSERT_TRUE(audio.RegisterConfig((out / "avgsound.acf").string()));
  struct Case {
    const char* bank;
    const char* cue;
    int lengthMs;
  } cases[] = {{"bgm", "bgm_title", 64000}, {"se", "se_click", 80}, {"loopse", "loopse_wind", 2000},
               {"voice_common", "voice_common_01", 600}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.bank);
    auto sheet = audio.AddCueSheet(c.bank, Packed(std::string(c.bank) + ".acb"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->IsLoading());
    rt.RunFrames(2);
    ASSERT_FALSE(sheet->IsLoading());
    ASSERT_NE(sheet->Bank(), nullptr);
    EXPECT_TRUE(sheet->Bank()->HasCue(c.cue));
    EXPECT_NEAR(sheet->Bank()->CueLengthMs(c.cue), c.lengthMs, 2);
  }
}

TEST_F(SampleMediaTest, OpeningMoviePlaysToItsEndOnTheFrameClock) {
  engine::Runtime rt;
  engine::AudioSystem audio(engine::AudioOutputMode::HeadlessPull);
  auto* player = engine::GameObject::Create("GameMovie")->AddComponent<engine::MoviePlayer>();
  player->SetData(Packed("usm/op.usm"));
  player->Play();
  ASSERT_EQ(player->Status(), engine::MovieStatus::Playing);
  rt.RunFrames(85);  // the movie lasts 3 s, 90 frames at 30 per second
  EXPECT_EQ(player->Status(), engine::MovieStatus::Playing);
  rt.RunFrames(10);
  EXPECT_EQ(player->Status(), engine::MovieStatus::PlayEnd);
}

}  // namespace
}  // namespace packertest
#endif
