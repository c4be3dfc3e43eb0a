// The start-up road on the sample data the build packs, as avgplayer runs it
// headless on a fresh data folder: the logo form, the start-up preload behind
// a loading form, the second start-up phase, the opening movie to its end,
// the login answered by the desktop stand-in, and the title, which stays.
// What is checked is what the player sees and hears: the loading form's bar
// filling up to its end, the title form, the title music still playing after
// its length.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/CuePlayer.h"
#include "engine/canvas/Slider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdkStandIn.h"
#include "engine/render/Display.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/processes/ProcessPreload.h"
#include "src/screens/loading/uipreload.h"
#include "src/sound/BGMManager.h"
#include "src/sound/SoundManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/story/movie/GameMovie.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/TestSupport.h"

namespace avg {
namespace {

using P = ENUM_PROCESSTYPE;

int T(P type) { return static_cast<int>(type); }

class StartUpRoadTest : public ::testing::Test {
 protected:
  std::string root;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<engine::AudioSystem> audio;
  std::unique_ptr<engine::Display> display;
  std::unique_ptr<engine::RenderSystem> render;

  void SetUp() override {
    root = testsupport::MakeTempDir("avg-startup");
    rt = std::make_unique<engine::Runtime>();
    engine::PlatformOptions options;
    options.dataDir = root;
    options.packedDir = AVG_PACKED_DIR;
    options.resourcesDir = AVG_RESOURCES_DIR;
    options.seed = 7;
    engine::Platform::Init(options);
    engine::Input::Install(*rt);
    audio = std::make_unique<engine::AudioSystem>(engine::AudioOutputMode::HeadlessPull);
    engine::DisplayOptions displayOptions;
    displayOptions.headless = true;
    display = std::make_unique<engine::Display>(displayOptions);
    display->Install(*rt);
    render = std::make_unique<engine::RenderSystem>(display->Frame());
    render->Install(*rt);
    RegisterGameScenes(*rt);
    ASSERT_NE(rt->LoadScene(kMainSceneName), nullptr);
  }
  void TearDown() override {
    render.reset();
    display.reset();
    audio.reset();
    engine::Platform::Shutdown();
    rt.reset();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  int Current() const { return GameEntry::Process() ? GameEntry::Process()->CurrentProcessType() : -1; }
};

// The title music's cue in the sample's music bank lasts four seconds.
constexpr int kTitleCueFrames = 4 * 30;

TEST_F(StartUpRoadTest, AFreshStartRunsFromTheLogoToTheTitleAndStaysThere) {
  std::vector<int> road;
  std::vector<std::string> loadingForms;
  bool moviePlayed = false;
  // Every value the loading form's bar takes, with the bar's end at the time.
  struct BarValue {
    float value, max;
  };
  std::vector<BarValue> bar;
  engine::Ref<engine::Slider> watched;
  int frames = 0;
  for (; frames < 30 * 90 && Current() != T(P::HomeWorld); ++frames) {
    rt->RunFrames(1);
    if (road.empty() || road.back() != Current()) road.push_back(Current());
    if (GameEntry::GameMovieMgr()->IsPlay()) moviePlayed = true;
    if (Current() != T(P::PreLoad)) continue;
    for (const std::string& key : GameEntry::UI()->FsmManager()->RegisteredKeys())
      if (key.rfind("uipreload_", 0) == 0 && (loadingForms.empty() || loadingForms.back() != key))
        loadingForms.push_back(key);
    auto* preload = dynamic_cast<ProcessPreload*>(GameEntry::Process()->CurrentProcess());
    auto* form = preload ? dynamic_cast<uipreload*>(GameEntry::UI()->FsmManager()->GetUIForm(preload->PreloadUIType()))
                         : nullptr;
    engine::Slider* slider = form ? form->LoadingSlider() : nullptr;
    if (slider && !watched.Get()) {
      // The last report and the form's unload come in one frame: the bar is
      // followed through its changes, not sampled once a frame.
      watched = engine::Ref<engine::Slider>(slider);
      bar.push_back({slider->Value(), slider->MaxValue()});
      slider->OnValueChanged().AddListener(
          [&bar, slider](float value) { bar.push_back({value, slider->MaxValue()}); });
    }
  }
  EXPECT_EQ(road, (std::vector<int>{T(P::Logo), T(P::PreLoad), T(P::PlayOPMovie), T(P::SDKLogin), T(P::HomeWorld)}));
  ASSERT_EQ(Current(), T(P::HomeWorld)) << "after " << frames << " frames";
  EXPECT_EQ(loadingForms.size(), 1u) << "one loading form, the same for the whole queue";
  // The bar the player watches fills up: it starts short of its end, never
  // goes back, and reaches its end as the preload ends.
  ASSERT_GE(bar.size(), 3u) << "the loading form's bar was shown and moved";
  EXPECT_GT(bar.back().max, 0.0f);
  EXPECT_LT(bar.front().value, bar.front().max) << "the bar starts short of its end";
  std::size_t back = 0;  // the first change that went back, if any
  for (std::size_t i = 1; i < bar.size() && back == 0; ++i)
    if (bar[i].value < bar[i - 1].value) back = i;
  if (back != 0) ADD_FAILURE() << "the bar went back from " << bar[back - 1].value << " to " << bar[back].value;
  EXPECT_EQ(bar.back().value, bar.back().max) << "the bar ends full";
  EXPECT_TRUE(moviePlayed);
  int logins = 0;
  for (const auto& call : engine::SdkStandIn::Instance().Calls()) logins += call.method == "login";
  EXPECT_EQ(logins, 1) << "one login, answered with success";
  GameDataSystem* data = GameEntry::GameDataManager();
  ASSERT_NE(data->GameGlobalData(), nullptr) << "the second start-up phase ran";
  EXPECT_TRUE(data->IsMovieUnlock(13));
  EXPECT_TRUE(data->IsBGMUnlock(1));
  EXPECT_TRUE(data->GameGlobalData()->IsPlayBGMInHome);
  auto* music = dynamic_cast<BGMManager*>(GameEntry::SoundManager()->Channel(ENUM_SOUNDTYPE::bgm));
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->CurBGM(), "bgm_title") << "title music 1 requested";
  std::shared_ptr<engine::CuePlayer> player = music->GetCurrentPlayer();
  ASSERT_NE(player, nullptr);

  // The title music keeps playing past its length: a second play of the cue.
  rt->RunFrames(kTitleCueFrames + 45);
  EXPECT_EQ(player->Status(), engine::CuePlayerStatus::Playing) << "the title music ended after one play";
  EXPECT_GE(audio->Mixer().ActiveVoices(), 1) << "nothing sounds after the title music's length";
  EXPECT_EQ(Current(), T(P::HomeWorld));
  EXPECT_EQ(GameEntry::UI()->GetCurUIFormNamesBySta(), "uimain");
  std::vector<std::string> keys = GameEntry::UI()->FsmManager()->RegisteredKeys();
  for (const std::string& key : keys) {
    EXPECT_NE(key, "uilogo") << "the logo form is unloaded with its process";
    EXPECT_NE(key.rfind("uipreload_", 0), 0u) << "the loading form is unloaded at the queue's end";
  }
  const std::string shot = (std::filesystem::current_path() / "startup_title.png").string();
  EXPECT_TRUE(display->SaveScreenshot(shot));
}

}  // namespace
}  // namespace avg
