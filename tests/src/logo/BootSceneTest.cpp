/*
 * Steps the boot components through whole frames of a running runtime and judges them by what a
 * player would see: the sprite on the renderer, its alpha, the objects in the scene. The first
 * tests drive one logo sequence, built by MakeLogo, through its timer, its mask button and
 * ResetLogo. Later ones cover the movie list, the manager that chains logos and preload panel, and
 * the shipped boot scene. Time passes only through RunFrames or RunUntil, so each expected
 * duration is a frame count at 30 frames a second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string_view>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/SpriteRenderer.h"
#include "engine/core/Scene.h"
#include "engine/movie/MoviePlayer.h"
#include "engine/platform/File.h"
#include "engine/render/Texture.h"
#include "src/frame/opening/OpeningCinematic.h"
#include "src/frame/opening/OpeningLogo.h"
#include "src/frame/opening/OpeningMask.h"
#include "src/frame/processes/PreLoadManager.h"
#include "src/stage/objects/OlderDriverHooks.h"
#include "src/story/older/AVGStage.h"
#include "src/story/runner/IStoryScriptHost.h"
#include "tests/src/logo/LogoFixture.h"

namespace logotest {
namespace {

// Each sprite is a separate object with its own texture, since Shown() tells logos apart by
// pointer. A count of 0 gives the empty list that completes without showing anything.
std::vector<std::shared_ptr<engine::Sprite>> Sprites(int n) {
  std::vector<std::shared_ptr<engine::Sprite>> out;
  for (int i = 0; i < n; ++i)
    out.push_back(engine::Sprite::Whole(std::make_shared<engine::Texture>(4, 4), "logo" + std::to_string(i)));
  return out;
}

// A bare runtime over the sample's packed folder (for the movie), stepping
// 30 frames a second.
class BootTest : public LogoRuntime {
 protected:
  // UsePacked starts the runtime without the main scene, so the inherited process pointer stays
  // null here and Current() or InLogo() must not be called.
  void SetUp() override { UsePacked(LogoTemplate::Sample); }

  // A logo on its own object with a renderer, and a mask button over it.
  void MakeLogo(int count) {
    engine::GameObject* obj = engine::GameObject::Create("Logo");
    renderer = obj->AddComponent<engine::SpriteRenderer>();
    // The three colour channels differ and the alpha is 0, so a test can see that a fade changes
    // the alpha alone.
    renderer->SetColor({0.5f, 0.6f, 0.7f, 0});
    logo = obj->AddComponent<avg::OpeningLogo>();
    logo->LogoList = Sprites(count);
    logo->LogoSprite = renderer;
    engine::GameObject* maskObj = engine::GameObject::Create("Mask");
    button = maskObj->AddComponent<engine::Button>();
    mask = maskObj->AddComponent<avg::OpeningMask>();
    // This link is what lets a press of the button reach the logo; the tests press the button and
    // do not call the logo for a skip.
    mask->logoScript = logo;
  }
  // Hides the fixture's Shown(), which is about the logo form. Gives the index of the list entry
  // now on the renderer, or -1 when the renderer holds none of them, as before the start.
  int Shown() const {
    for (size_t i = 0; i < logo->LogoList.size(); ++i)
      if (renderer->GetSprite() == logo->LogoList[i]) return static_cast<int>(i);
    return -1;
  }

  engine::SpriteRenderer* renderer = nullptr;
  avg::OpeningLogo* logo = nullptr;
  avg::OpeningMask* mask = nullptr;
  engine::Button* button = nullptr;
  int completions = 0;
};

TEST_F(BootTest, ThreeLogosStayFourSecondsEachAndCompleteOnce) {
  MakeLogo(3);
  rt->RunFrames(5);
  EXPECT_EQ(Shown(), -1) << "paused until started";
  logo->StartOpen([this] { ++completions; });
  // -1 means not seen yet, so the loop keeps only the first frame of each logo and of the
  // completion.
  std::vector<int> firstFrame(3, -1);
  int completedAt = -1;
  // Three logos of about 121 frames end near frame 363; the remaining frames would reveal a second
  // completion.
  for (int frame = 0; frame < 400; ++frame) {
    rt->RunFrames(1);
    const int shown = Shown();
    if (shown >= 0 && firstFrame[shown] < 0) firstFrame[shown] = frame;
    if (completions && completedAt < 0) completedAt = frame;
  }
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(firstFrame[0], 0);
  // Four seconds are 120 steps and the expected gap is one more; the tolerance accepts 119 to 123.
  EXPECT_NEAR(firstFrame[1] - firstFrame[0], 121, 2) << "4 s at 30 frames a second";
  EXPECT_NEAR(firstFrame[2] - firstFrame[1], 121, 2);
  EXPECT_NEAR(completedAt - firstFrame[2], 121, 2);
  EXPECT_TRUE(logo->isPause);
}

// Every logo fades from transparent, over the second after 0.2 s, and out
// over its last second; the second logo as much as the first.
TEST_F(BootTest, EveryLogoFadesInFromTransparentAndOutOverItsLastSecond) {
  MakeLogo(2);
  logo->StartOpen();
  for (int which = 0; which < 2; ++which) {
    SCOPED_TRACE(which);
    ASSERT_TRUE(RunUntil([&] { return Shown() == which; }));
    std::vector<float> alpha;
    // The limit of 200 lies well above the 121 or so frames of one logo, so a logo that never ends
    // fails the checks below instead of hanging the test.
    while (Shown() == which && alpha.size() < 200) {
      // The alpha is read before the step, so the last entry belongs to the last frame in which
      // this logo was still on the renderer.
      alpha.push_back(renderer->GetColor().a);
      rt->RunFrames(1);
    }
    // Also guards the fixed indexes below, the highest of which is 105.
    ASSERT_GT(alpha.size(), 115u);
    EXPECT_EQ(alpha[0], 0) << "starts transparent";
    EXPECT_EQ(alpha[3], 0) << "still transparent at 0.1 s";
    // Index 18 is 0.6 s in, 0.4 s into a fade that runs from 0.2 s to 1.2 s. Index 85 is about 2.8
    // s, just before the fade-out begins at 3 s, and index 105 is 3.5 s, its middle.
    EXPECT_GT(alpha[18], 0.2f);
    EXPECT_LT(alpha[18], 0.8f) << "half way in at about 0.6 s";
    EXPECT_EQ(alpha[45], 1) << "in by 1.5 s";
    EXPECT_EQ(alpha[85], 1) << "still in before the last second";
    EXPECT_GT(alpha[105], 0.2f);
    EXPECT_LT(alpha[105], 0.8f) << "half way out about half a second before the end";
    EXPECT_LT(alpha.back(), 0.05f);
    EXPECT_EQ(renderer->GetColor().r, 0.5f) << "the colour's other channels are kept";
  }
}

TEST_F(BootTest, AMaskClickSkipsToTheNextLogoAndAfterTheLastEndsTheSequence) {
  MakeLogo(2);
  logo->StartOpen([this] { ++completions; });
  rt->RunFrames(10);
  ASSERT_EQ(Shown(), 0);
  button->Press();
  rt->RunFrames(1);
  EXPECT_EQ(Shown(), 1) << "the next logo in the next frame";
  EXPECT_EQ(renderer->GetColor().a, 0);
  rt->RunFrames(10);
  // Skipping the first logo must not count as the end of the sequence while the second is showing.
  EXPECT_EQ(completions, 0);
  button->Press();
  rt->RunFrames(1);
  EXPECT_EQ(completions, 1);
  // Longer than a whole logo, so a timer still running after the skip would show up as a second
  // completion.
  rt->RunFrames(200);
  EXPECT_EQ(completions, 1);
}

TEST_F(BootTest, AnEmptyListCompletesInTheFirstUnpausedFrame) {
  MakeLogo(0);
  // An empty list alone must not complete: the callback comes only after StartOpen and a frame.
  rt->RunFrames(3);
  EXPECT_EQ(completions, 0);
  logo->StartOpen([this] { ++completions; });
  rt->RunFrames(1);
  EXPECT_EQ(completions, 1);
}

TEST_F(BootTest, ResetLogoEndsTheCurrentLogo) {
  MakeLogo(2);
  // Started without a callback, which StartOpen allows.
  logo->StartOpen();
  rt->RunFrames(10);
  logo->ResetLogo();
  rt->RunFrames(1);
  EXPECT_EQ(Shown(), 1);
}

// A story host that only notes the scripts and functions it is asked to run.
class NotingHost : public avg::IStoryScriptHost {
 public:
  // Scripts and functions share one list, so comparing it also checks their order.
  std::vector<std::string> ran;
  bool RunScript(const std::string& moduleName) override {
    ran.push_back(moduleName);
    return true;
  }
  bool HasTable(std::string_view) override { return true; }
  bool CallFunction(std::string_view table, std::string_view func, std::span<const engine::LuaValue>) override {
    // A function without a table is noted by its bare name, otherwise as table and name: "opening"
    // and "start" become "opening.start".
    ran.push_back(table.empty() ? std::string(func) : std::string(table) + "." + std::string(func));
    return true;
  }
};

// The movie list: both movies play, one after the other, then the component
// stays, or moves on to the next scene, or has the older driver's scene
// "Game" play its story file.
TEST_F(BootTest, TheMovieListPlaysEveryMovieThenStaysOrMovesOn) {
  struct Case {
    std::string what;
    std::vector<std::string> movies;
    std::string nextScene, luaFile, luaFunc;
    int plays;
    std::string reached;                 // the root of the scene it moved to; empty: it stays
    std::vector<std::string> olderRuns;  // what the older driver ran there
  };
  // A script sends the component to "Game" even though the next scene is "Next", and without a
  // next scene the script is not run at all. Both "AVG/Story/prologue" and "prologue.lua" reach
  // the host as "AVG/Story/prologue".
  const std::vector<Case> cases = {
      {"two movies, no next scene", {"usm/op.usm", "usm/op.usm"}, "", "", "", 2, "", {}},
      {"next scene", {"usm/op.usm"}, "Next", "", "", 1, "NextRoot", {}},
      {"next scene by script", {"usm/op.usm"}, "Next", "AVG/Story/prologue", "", 1, "GameRoot",
       {"AVG/Story/prologue"}},
      {"next scene by a script's function", {"usm/op.usm"}, "Next", "prologue.lua", "opening.start", 1, "GameRoot",
       {"AVG/Story/prologue", "opening.start"}},
      {"a script without a next scene stays", {"usm/op.usm"}, "", "prologue", "", 1, "", {}},
      {"unreadable movie skipped", {"usm/missing.usm", "usm/op.usm"}, "Next", "", "", 1, "NextRoot", {}},
      {"no movies", {}, "Next", "", "", 0, "NextRoot", {}},
  };
  NotingHost host;
  avg::AVGStage::SetScriptHost(&host);
  // A copy, not a reference: the next line overwrites the shared hook, and the copy is what
  // restores it at the end.
  const auto exists = avg::AVGStage::SceneExists();
  avg::AVGStage::SceneExists() = [](std::string_view name) { return name == "Next" || name == "Game"; };
  rt->RegisterScene("Next", [](engine::Scene&) { engine::GameObject::Create("NextRoot"); });
  rt->RegisterScene("Game", [](engine::Scene&) {
    engine::GameObject* root = engine::GameObject::Create("GameRoot");
    root->MakeRect();
    root->AddComponent<avg::AVGStage>();
  });
  rt->RegisterScene("Movies", [](engine::Scene&) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case begins in the empty scene, so a root left by the case before cannot satisfy this
    // one's checks.
    ASSERT_NE(rt->LoadScene("Movies"), nullptr);
    log->lines.clear();
    host.ran.clear();
    engine::GameObject* obj = engine::GameObject::Create("Cinematic");
    engine::MoviePlayer* player = obj->AddComponent<engine::MoviePlayer>();
    auto* cinematic = obj->AddComponent<avg::OpeningCinematic>();
    cinematic->movies = c.movies;
    cinematic->nextScene = c.nextScene;
    cinematic->luaFile = c.luaFile;
    cinematic->luaFunc = c.luaFunc;
    // The raw player pointer dangles once the next scene replaces this one; the reference then
    // reads null, which ends the loop.
    engine::Ref<engine::MoviePlayer> held(player);
    int plays = 0;
    bool wasPlaying = false;
    // Two movies may follow each other with no idle frame between them; the index going from 0 to
    // 1 then still counts the second.
    int lastIdx = 0;
    for (int frame = 0; frame < 400 && held.Get(); ++frame) {
      rt->RunFrames(1);
      // The step itself may have destroyed the player and the cinematic, so this comes before
      // either is touched.
      if (!held.Get()) break;
      const bool playing = player->Status() == engine::MovieStatus::Playing;
      // A new movie starts either after a frame not playing or with a new index.
      if (playing && (!wasPlaying || cinematic->curIdx != lastIdx)) ++plays;
      wasPlaying = playing;
      lastIdx = cinematic->curIdx;
    }
    // Gives a newly loaded scene a few frames to start its stage and run the story before the
    // host's notes are read.
    rt->RunFrames(3);
    EXPECT_EQ(plays, c.plays);
    EXPECT_EQ(held.Get() == nullptr, !c.reached.empty()) << "the next scene replaces this one";
    for (const char* root : {"NextRoot", "GameRoot"})
      EXPECT_EQ(engine::GameObject::FindRoot(root) != nullptr, c.reached == root) << root;
    EXPECT_EQ(host.ran, c.olderRuns);
    EXPECT_TRUE(avg::AVGStage::jump2FileFromScene.empty()) << "the older stage took the story it was handed";
  }
  // The hook and the host pointer are static and outlast this test, while the host is a local that
  // dies with it.
  avg::AVGStage::SceneExists() = exists;
  avg::AVGStage::SetScriptHost(nullptr);
  avg::ResetOlderDriver();
}

// The boot components together: the logos, then the preload panel; Complete()
// loads the main scene in place of the boot scene.
TEST_F(BootTest, PreLoadManagerRunsTheLogosThenShowsThePreloadAndCompletesIntoMain) {
  engine::GameObject* root = engine::GameObject::Create("Boot");
  // Neither openLogo nor uipreload is assigned here. The manager finds both by the end of its
  // first frame, so the logo and the panel must be under "Boot" before that frame runs.
  auto* manager = root->AddComponent<avg::PreLoadManager>();
  EXPECT_TRUE(manager->isPause) << "paused from construction";
  engine::GameObject* logoObj = engine::GameObject::Create("Logo", root);
  renderer = logoObj->AddComponent<engine::SpriteRenderer>();
  logo = logoObj->AddComponent<avg::OpeningLogo>();
  logo->LogoList = Sprites(1);
  logo->LogoSprite = renderer;
  engine::GameObject* canvas = engine::GameObject::Create("Canvas", root);
  engine::GameObject* panel = engine::GameObject::Create("UIPreload", canvas);
  // Starts hidden, so that finding it active later proves the manager showed it.
  panel->SetActive(false);
  rt->RegisterScene("Main", [](engine::Scene&) { engine::GameObject::Create("MainRoot"); });

  rt->RunFrames(1);
  EXPECT_EQ(manager->openLogo.Get(), logo);
  EXPECT_EQ(manager->uipreload.Get(), panel);
  EXPECT_EQ(manager->m_processType, avg::ENUM_PRELOADPROCESS::Logo);
  EXPECT_FALSE(logo->isPause) << "the logo runs";
  // One logo takes about 121 frames, so 200 leave room without hiding a stall.
  ASSERT_TRUE(RunUntil([&] { return manager->m_processType == avg::ENUM_PRELOADPROCESS::PreLoad; }, 200));
  EXPECT_EQ(manager->m_processType, avg::ENUM_PRELOADPROCESS::PreLoad);
  rt->RunFrames(1);
  EXPECT_TRUE(panel->ActiveSelf()) << "the preload panel shows";
  EXPECT_TRUE(manager->isPause);

  manager->Complete();
  EXPECT_EQ(log->Count("Success"), 1);
  rt->RunFrames(1);
  EXPECT_NE(engine::GameObject::FindRoot("MainRoot"), nullptr);
  EXPECT_EQ(engine::GameObject::FindRoot("Boot"), nullptr) << "the boot scene is replaced";
}

// The shipped boot scene over the logo pictures' bundle: both pictures in
// turn (the mask skips the first), then the preload panel.
TEST_F(BootTest, TheShippedBootSceneShowsItsLogosAndThenThePreloadPanel) {
  const std::string bundle = engine::Paths::PackedDataPath() + "/Bundles/Android/image/logo..bytes";
  auto bytes = engine::File::ReadBytes(bundle);
  ASSERT_TRUE(bytes.has_value()) << bundle;
  // The bundle has to be loaded before the scene, whose logo list takes its pictures from it.
  ASSERT_NE(engine::AssetBundle::LoadFromMemory(std::move(*bytes), "image/logo..bytes"), nullptr);
  ASSERT_NE(rt->LoadScene("Boot"), nullptr);
  engine::GameObject* boot = engine::GameObject::FindRoot("Boot");
  ASSERT_NE(boot, nullptr);
  // Fills the fixture's own fields from the scene, because Shown() reads them; MakeLogo is not
  // used here.
  logo = boot->Find("Logo")->GetComponent<avg::OpeningLogo>();
  ASSERT_NE(logo, nullptr);
  ASSERT_EQ(logo->LogoList.size(), 2u);
  ASSERT_NE(logo->LogoList[0], nullptr);
  renderer = logo->LogoSprite.Get();
  ASSERT_NE(renderer, nullptr);
  // Nothing here calls StartOpen: the scene has to start its own logos.
  rt->RunFrames(3);
  EXPECT_EQ(Shown(), 0);
  boot->Find("Canvas/Mask")->GetComponent<engine::Button>()->Press();
  rt->RunFrames(1);
  EXPECT_EQ(Shown(), 1);
  engine::GameObject* panel = boot->Find("Canvas/UIPreload");
  EXPECT_FALSE(panel->ActiveSelf());
  ASSERT_TRUE(RunUntil([&] { return panel->ActiveSelf(); }, 200));
  EXPECT_TRUE(panel->ActiveSelf());
  // Loaded bundles are shared by the whole process and would otherwise stay for the tests that
  // follow.
  engine::AssetBundle::UnloadAllAssetBundles(true);
}

}  // namespace
}  // namespace logotest
