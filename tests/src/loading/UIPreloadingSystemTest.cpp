// The loading indicator "uiloading" driven by its system over the main scene.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/canvas/Slider.h"
#include "engine/core/GameObject.h"
#include "engine/lua/LuaState.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/Loading.h"
#include "src/core/LuaModule.h"
#include "engine/render/Painter.h"
#include "src/frame/GameSystemManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/screens/loading/UILoadingModel.h"
#include "src/screens/loading/UIPreloadingSystem.h"
#include "src/screens/loading/uiloading.h"
#include "tests/src/loading/LoadingFixture.h"
#include "tests/support/HeadlessFrame.h"

namespace loadingtest {
namespace {

// Tests the indicator through the system's calls. The helpers look the form up afresh each time
// instead of keeping a pointer, since it may not exist yet, and they answer null or false until it
// does.
class UIPreloadingSystemTest : public LoadingTest {
 protected:
  void SetUp() override {
    LoadingTest::SetUp();
    // Fetched after the base set-up, which brings up the scene. The pointer is borrowed and is not
    // deleted here.
    system = avg::GameEntry::GameSystem()->UIPreloadingSystem();
    ASSERT_NE(system, nullptr);
  }
  avg::BaseUIForm* Indicator() const { return Form("uiloading"); }
  // Null both when no form is registered and when the form exists but its object has not loaded
  // yet.
  engine::GameObject* Object() const { return Indicator() ? Indicator()->transform() : nullptr; }
  // Steps until the indicator's load has ended.
  void Settle() {
    // An empty queue is not taken as the end by itself; the form state machine must have come to
    // rest as well.
    ASSERT_TRUE(RunUntil([&] { return fsm->QueueCount() == 0 && fsm->IsPause(); }));
  }
  bool Visible() const { return Object() && Object()->ActiveSelf(); }
  // False also when BG is not found, so a true result proves that the backdrop exists and is
  // switched off.
  bool BackdropOff() const {
    engine::GameObject* bg = Object() ? Object()->Find("BG") : nullptr;
    return bg && !bg->ActiveSelf();
  }
  // Looks in the list of form names, which is separate from IsShown: the indicator can be shown
  // and still be absent here.
  bool InNames() const {
    const auto& names = fsm->UIFormNames();
    return std::find(names.begin(), names.end(), "uiloading") != names.end();
  }

  avg::UIPreloadingSystem* system = nullptr;
};

TEST_F(UIPreloadingSystemTest, OpenLoadsTheIndicatorHiddenOnThePopUpLayerWithoutTheMask) {
  system->OpenUI();
  bool maskSeen = false;
  ASSERT_TRUE(RunUntil([&] {
    // Sampled at every step of the wait, so a mask that came up only during the load would be
    // caught too.
    maskSeen = maskSeen || (ui->Mask() && ui->Mask()->ActiveSelf());
    return fsm->QueueCount() == 0 && Object();
  }));
  // The wait above ends once the object exists and the queue is empty; this one also waits for the
  // state machine to rest.
  Settle();
  EXPECT_FALSE(maskSeen);
  ASSERT_NE(dynamic_cast<avg::uiloading*>(Indicator()), nullptr);
  ASSERT_NE(Object(), nullptr);
  EXPECT_TRUE(fsm->IsShown("uiloading")) << "it counts as shown while hidden";
  EXPECT_FALSE(Visible());
  EXPECT_TRUE(BackdropOff());
  EXPECT_EQ(Object()->Parent(), fsm->Layer(static_cast<int>(avg::UIFormType::PopUp)));
  EXPECT_EQ(Indicator()->CurrentUIType().UIForms_Type, avg::UIFormType::PopUp);
  EXPECT_FALSE(Indicator()->isAutoClear());
  EXPECT_FALSE(InNames()) << "the indicator never becomes the top form";
  EXPECT_EQ(log->Count("[uiloading]"), 0);
}

TEST_F(UIPreloadingSystemTest, ShowAndHideToggleTheIndicatorAtOnceAndTheBackdropStaysOff) {
  system->OpenUI();
  Settle();
  ASSERT_NE(Object(), nullptr);
  struct Step {
    const char* what;
    bool show;
  };
  // Each call is repeated once, to show that a second show or hide changes nothing.
  const std::vector<Step> steps = {
      {"show", true}, {"show again", true}, {"hide", false}, {"hide again", false}, {"show after hiding", true}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.show) {
      system->ShowUI();
    } else {
      system->HideUI();
    }
    // No frame runs between the call and these checks, so the change must take effect inside the
    // call.
    EXPECT_EQ(Visible(), s.show);
    EXPECT_TRUE(BackdropOff());
    EXPECT_TRUE(fsm->IsShown("uiloading"));
    EXPECT_FALSE(InNames());
  }
  // Page data of another kind leaves it as it is.
  ui->ShowUIForms<avg::uiloading>(std::string("show"));
  // The last step left the indicator visible, so text taken as a hide request would show up here.
  EXPECT_TRUE(Visible());
}

TEST_F(UIPreloadingSystemTest, ShowBeforeOpenLoadsTheIndicatorVisible) {
  // With no OpenUI before it, ShowUI has to start the load itself, and the wish to be visible must
  // last until the object arrives.
  system->ShowUI();
  Settle();
  EXPECT_TRUE(Visible());
  EXPECT_TRUE(BackdropOff());
}

TEST_F(UIPreloadingSystemTest, CloseParksTheIndicatorWhichSurvivesCloseAllAndUnloadAll) {
  system->OpenUI();
  Settle();
  // Made visible first, so the checks below prove that closing and unloading everything leaves its
  // visibility alone, not just its object.
  system->ShowUI();
  ui->CloseAllUIForms();
  EXPECT_TRUE(fsm->IsShown("uiloading"));
  ui->ForceUnloadAllUIForms();
  ASSERT_NE(Indicator(), nullptr);
  EXPECT_TRUE(Visible());

  // Closing moves the object to the cache layer without unloading it, which is why the OpenUI
  // below can be checked at once with no Settle.
  system->CloseUI();
  EXPECT_FALSE(fsm->IsShown("uiloading"));
  ASSERT_NE(Indicator(), nullptr) << "closed forms stay loaded";
  EXPECT_EQ(Object()->Parent(), fsm->CacheLayer());
  // The next story opens it again, hidden.
  system->OpenUI();
  EXPECT_TRUE(fsm->IsShown("uiloading"));
  EXPECT_FALSE(Visible());
}

TEST_F(UIPreloadingSystemTest, APreparationShowsTheIndicatorOnlyOnceItLastsMoreThanATenthOfASecond) {
  system->OpenUI();
  Settle();
  struct Case {
    const char* what;
    std::vector<float> frames;  // Update calls between StartShowUI and EndShowUI
    bool shownBeforeEnd;
    // EndShowUI clears the time only when the delay was passed: 0.04 + 0.05 = 0.09 stays as it is,
    // while 0.05 + 0.06 = 0.11 goes back to 0.
    float timeAfterEnd;
  };
  const std::vector<Case> cases = {
      {"no frames", {}, false, 0.0f},
      {"short", {0.04f, 0.05f}, false, 0.09f},
      {"exactly the delay", {0.1f}, false, 0.1f},
      {"long", {0.05f, 0.06f}, true, 0.0f},
      {"long, many frames", {0.05f, 0.06f, 0.5f, 0.5f}, true, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a hidden indicator, whatever the case before it did.
    system->HideUI();
    system->StartShowUI();
    EXPECT_TRUE(system->isStart);
    EXPECT_FLOAT_EQ(system->tempTime, 0.0f);
    float sum = 0;
    for (float dt : c.frames) {
      system->Update(dt);
      sum += dt;
      EXPECT_FLOAT_EQ(system->tempTime, sum);
      // The comparison is strict, so a single frame of exactly 0.1 does not show the indicator
      // yet. The sum is built up in float like the system's own time, so both round alike.
      EXPECT_EQ(Visible(), sum > avg::UIPreloadingSystem::kShowDelay);
    }
    // Also covers the case without frames, where the loop above checks nothing.
    EXPECT_EQ(Visible(), c.shownBeforeEnd);
    system->EndShowUI();
    EXPECT_FALSE(system->isStart);
    EXPECT_NEAR(system->tempTime, c.timeAfterEnd, 1e-6);
    EXPECT_FALSE(Visible()) << "hidden once the preparation has ended";
    // Not timing: frames add nothing.
    const float before = system->tempTime;
    // A full second is far beyond the delay, so if time still counted after the end, the indicator
    // would appear.
    system->Update(1.0f);
    EXPECT_FLOAT_EQ(system->tempTime, before);
    EXPECT_FALSE(Visible());
  }
}

TEST_F(UIPreloadingSystemTest, AShownIndicatorIsLeftToItsOwnerWhenAShortPreparationEnds) {
  system->OpenUI();
  Settle();
  system->ShowUI();  // the bundle-preload command's indicator
  system->StartShowUI();
  // 0.05 is below the delay, so this preparation did not show the indicator itself and its end
  // must not hide it. In the long cases above the end does hide it.
  system->Update(0.05f);
  system->EndShowUI();
  EXPECT_TRUE(Visible());
}

TEST_F(UIPreloadingSystemTest, BadFrameTimesAreLoggedAndSkipped) {
  system->StartShowUI();
  system->Update(0.05f);
  // Added to the time, a negative value would turn it back, infinity would pass the delay at once,
  // and NaN would stay in the sum and make every later comparison with the delay false.
  for (float dt : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    system->Update(dt);
    EXPECT_FLOAT_EQ(system->tempTime, 0.05f);
  }
  // One log entry for each of the three bad values; the good frame of 0.05 adds none.
  EXPECT_EQ(log->Count("[UIPreloadingSystem] frame time"), 3);
  // The time stayed below the delay and OpenUI was not called, so nothing may have asked for the
  // form to load.
  EXPECT_EQ(fsm->QueueCount(), 0u);
  EXPECT_EQ(Indicator(), nullptr);
  system->EndShowUI();
}

// Nothing steps the delayed indicator each frame: a preparation left open
// over many frames neither counts time nor shows the indicator.
TEST_F(UIPreloadingSystemTest, FramesDoNotDriveTheDelayedIndicator) {
  system->StartShowUI();
  rt->RunFrames(30);
  EXPECT_TRUE(system->isStart);
  EXPECT_FLOAT_EQ(system->tempTime, 0.0f);
  EXPECT_EQ(Indicator(), nullptr);
  system->EndShowUI();
  EXPECT_FALSE(system->isStart);
}

// The story runner marks the start and the end of each command's asset
// preparation on this system; with nothing stepping it, the indicator stays
// unloaded however long the preparation lasts.
TEST_F(UIPreloadingSystemTest, TheStoryRunnerTimesEachCommandsPreparationOnThisSystem) {
  avg::AVGModule* story = avg::GameEntry::AVGModule();
  ASSERT_NE(story, nullptr);
  // Both hooks are checked before use because the test calls them itself, in place of a running
  // story.
  ASSERT_TRUE(story->PreloadStartedHook());
  ASSERT_TRUE(story->PreloadEndedHook());
  system->tempTime = 0.5f;  // left from an earlier preparation
  // The first pair of brackets fetches the hook and the second calls it.
  story->PreloadStartedHook()();
  EXPECT_TRUE(system->isStart);
  EXPECT_FLOAT_EQ(system->tempTime, 0.0f) << "each preparation is timed from 0";
  rt->RunFrames(10);
  story->PreloadEndedHook()();
  EXPECT_FALSE(system->isStart);
  rt->RunFrames(2);
  EXPECT_EQ(Indicator(), nullptr);
}

TEST_F(UIPreloadingSystemTest, TheShownIndicatorDrawsItsMarkInTheBottomRightCorner) {
  testsupport::HeadlessFrame headless(*rt);
  engine::Display& display = headless.Display();
  engine::Painter& frame = display.Frame();
  // The weights add up to 1, so the result stays on the same 0 to 1 scale as the colour channels.
  auto luminance = [&](int x, int y) {
    engine::Color c = frame.ReadPixel(x, y);
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
  };
  system->OpenUI();
  Settle();
  // Pixels come from the last frame drawn, so a frame must run after each change before they are
  // read.
  rt->RunFrames(1);
  // The mark's leading dot: 48 x 48 mark 24 px from the right and bottom edges.
  const float hiddenDot = luminance(1232, 654);
  const float hiddenMiddle = luminance(640, 360);
  system->ShowUI();
  rt->RunFrames(1);
  // In the 1280 x 720 frame the mark spans x 1208 to 1256 and y 648 to 696, so this point is at
  // its middle across and 6 px below its top. Comparing with the hidden reading keeps the check
  // independent of what lies behind.
  EXPECT_GT(luminance(1232, 654), hiddenDot + 0.5f);
  EXPECT_NEAR(luminance(640, 360), hiddenMiddle, 0.01) << "the rest of the screen is not darkened";
  EXPECT_TRUE(display.SaveScreenshot((std::filesystem::current_path() / "loading_indicator.png").string()));
  system->HideUI();
  rt->RunFrames(1);
  EXPECT_NEAR(luminance(1232, 654), hiddenDot, 0.01);
}

// A loader whose progress and end the test sets.
class HandLoader : public avg::AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "HandLoader";
  static HandLoader* Load(std::string_view key) { return AutoNew<HandLoader>(key); }
  // Ends the load with a single byte as its result; the bar follows progress and completion, so
  // the content does not matter.
  void Finish() { OnFinish(avg::ResourceObject::Bytes(std::make_shared<const std::vector<std::uint8_t>>(1, 1))); }

 protected:
  friend class avg::AbstractResourceLoader;
};

TEST_F(UIPreloadingSystemTest, TheIndicatorsBarShowsItsLoadersProgressThenCallsLuaAndHides) {
  testsupport::HeadlessFrame headless(*rt);
  engine::Display& display = headless.Display();
  engine::Painter& frame = display.Frame();
  system->ShowUI();
  Settle();
  rt->RunFrames(1);
  engine::GameObject* bar = Object() ? Object()->Find("Bar") : nullptr;
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(avg::Loading::instance(), nullptr);
  EXPECT_EQ(&avg::Loading::instance()->Owner(), bar) << "the indicator's bar is the live one";
  EXPECT_FALSE(bar->ActiveSelf()) << "with nothing to show it hides on its first frame";

  HandLoader* done = HandLoader::Load("bar-a");
  HandLoader* half = HandLoader::Load("bar-b");
  done->SetProgress(1);
  done->Finish();
  half->SetProgress(0.5f);
  avg::Loading::AddLoader(done);
  avg::Loading::AddLoader(half);
  // The bar had switched itself off, so adding a loader has to switch it on again, at once and
  // without waiting for a frame.
  EXPECT_TRUE(bar->ActiveSelf());
  engine::LuaState& lua = avg::LuaModule::Instance()->LuaEnv();
  // Counts the calls instead of setting a flag, so the check at the end can tell one call from
  // several.
  ASSERT_TRUE(lua.Run("barDone = 0\nfunction onBarDone() barDone = barDone + 1 end", "bar"));
  avg::Loading::SetFinished(*lua.Get<engine::LuaFunction>("onBarDone"));
  rt->RunFrames(1);
  engine::Slider* slider = bar->GetComponent<engine::Slider>();
  ASSERT_NE(slider, nullptr);
  // The mean of the two loaders: (1 + 0.5) / 2 = 0.75.
  EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
  // The bar runs from x 1000 to 1200 just above the bottom edge, under the
  // label; three quarters of it are filled in gold.
  const engine::Color filled = frame.ReadPixel(1040, 693);
  // Three quarters of the 200 px bar end at x 1150, so 1040 lies in the fill and 1190 in the empty
  // track.
  const engine::Color empty = frame.ReadPixel(1190, 693);
  EXPECT_GT(filled.r, 0.6f);
  EXPECT_GT(filled.r, filled.b + 0.3f) << "gold";
  EXPECT_LT(empty.r, 0.5f) << "the unfilled end is the dim track";
  EXPECT_TRUE(display.SaveScreenshot((std::filesystem::current_path() / "loading_bar.png").string()));
  // Both loaders now report 1, but this one has not finished, so the bar is held at 0.99 and the
  // Lua callback must still wait.
  half->SetProgress(1);
  rt->RunFrames(1);
  EXPECT_FLOAT_EQ(slider->Value(), 0.99f) << "an unfinished set never reads full";
  half->Finish();
  rt->RunFrames(2);
  EXPECT_FALSE(bar->ActiveSelf());
  // Exactly one call, although two frames ran after the finish. The fallback of -1 keeps a missing
  // variable from passing as a count.
  EXPECT_EQ(lua.Get<int>("barDone").value_or(-1), 1);
  // Gives back the two loaders taken with Load; the fixture checks that the loader pools are empty
  // after the test.
  done->Release();
  half->Release();
}

}  // namespace
}  // namespace loadingtest
