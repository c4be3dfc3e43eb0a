// The start-up road on the sample data the build packs, as avgplayer runs it
// headless on a fresh data folder: the logo form, the start-up preload behind
// a loading form, the second start-up phase, the opening movie to its end,
// the login answered by the desktop stand-in, and the title, which stays.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdkStandIn.h"
#include "engine/render/Display.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameEntry.h"
#include "src/frame/MainScene.h"
#include "src/frame/ProcessComponent.h"
#include "src/sound/BGMManager.h"
#include "src/sound/SoundManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/story/GameMovie.h"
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

TEST_F(StartUpRoadTest, AFreshStartRunsFromTheLogoToTheTitleAndStaysThere) {
  std::vector<int> road;
  std::vector<std::string> loadingForms;
  bool moviePlayed = false;
  int frames = 0;
  for (; frames < 30 * 90 && Current() != T(P::HomeWorld); ++frames) {
    rt->RunFrames(1);
    if (road.empty() || road.back() != Current()) road.push_back(Current());
    if (GameEntry::GameMovieMgr()->IsPlay()) moviePlayed = true;
    if (Current() == T(P::PreLoad))
      for (const std::string& key : GameEntry::UI()->FsmManager()->RegisteredKeys())
        if (key.rfind("uipreload_", 0) == 0 &&
            (loadingForms.empty() || loadingForms.back() != key))
          loadingForms.push_back(key);
  }
  EXPECT_EQ(road, (std::vector<int>{T(P::Logo), T(P::PreLoad), T(P::PlayOPMovie), T(P::SDKLogin), T(P::HomeWorld)}));
  ASSERT_EQ(Current(), T(P::HomeWorld)) << "after " << frames << " frames";
  EXPECT_EQ(loadingForms.size(), 1u) << "one loading form, the same for the whole queue";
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
  ASSERT_NE(music->GetCurrentPlayer(), nullptr);

  rt->RunFrames(90);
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
