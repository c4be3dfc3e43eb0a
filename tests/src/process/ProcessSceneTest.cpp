/*
 * Runs the same start-up road inside the full main scene, with its forms and its real preload. The
 * fixture switches the road on, lets the base build the scene and copies the form bundles in.
 * RunUntil then steps frames until a wanted process is current, since loading takes an unknown
 * number of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/src/frame/FrameFixture.h"
#include "tests/src/process/ShippedForms.h"

namespace avg {
namespace {

using P = ENUM_PROCESSTYPE;
using frametest::MainSceneTest;

int T(P type) { return static_cast<int>(type); }

class ProcessSceneTest : public MainSceneTest {
 protected:
  void SetUp() override {
    withStartUpRoad = true;
    MainSceneTest::SetUp();
    // A fatal assertion in the base returns from the base's SetUp alone, so without this check the
    // copy would go on with a half-built scene.
    if (HasFatalFailure()) return;
    processtest::CopyShippedForms(packed);
  }
  ProcessComponent* Process() const { return GameEntry::Process(); }
  int Current() const { return Process()->CurrentProcessType(); }
  // Steps frames until the process of `type` is current (at most `maxFrames`).
  [[nodiscard]] bool RunUntil(P type, int maxFrames = 300) {
    // The process is checked before each frame, so no frame runs when it is already current. The
    // limit turns a stuck road into a failed assertion instead of an endless loop.
    for (int i = 0; i < maxFrames && Current() != T(type); ++i) rt->RunFrames(1);
    return Current() == T(type);
  }
};

TEST_F(ProcessSceneTest, TheSceneRunsFromTheLogoThroughThePreloadAndTheLoginToTheTitle) {
  ASSERT_NE(Process(), nullptr);
  EXPECT_EQ(Current(), T(P::Logo));
  rt->RunFrames(1);  // the frame's start enters the logo
  EXPECT_EQ(Current(), T(P::Logo));
  Process()->ChangeProcess(T(P::PreLoad));  // what the logo's end does
  ASSERT_TRUE(RunUntil(P::HomeWorld)) << "stuck in process " << Current();
  GameGlobalData* globals = GameEntry::GameDataManager()->GameGlobalData();
  ASSERT_NE(globals, nullptr) << "the second start-up phase ran";
  EXPECT_TRUE(globals->IsPlayBGMInHome);
}

TEST_F(ProcessSceneTest, LeavingTheTitleClearsTheFormHistoryUnlessTheFormsAreFrozen) {
  struct Case {
    std::string what;
    bool frozen;
    size_t namesLeft;
  };
  const std::vector<Case> cases = {{"not frozen", false, 0}, {"frozen", true, 1}};
  rt->RunFrames(1);
  Process()->ChangeProcess(T(P::PreLoad));
  ASSERT_TRUE(RunUntil(P::HomeWorld));
  GameGlobalData* globals = GameEntry::GameDataManager()->GameGlobalData();
  UIFSMManager* fsm = GameEntry::UI()->FsmManager();
  ASSERT_NE(fsm, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // On the first pass the title is already current. On the second this returns from Transfer,
    // where the first pass ended.
    Process()->ChangeProcess(T(P::HomeWorld));  // from the story back to the title
    globals->IsFreezeUI = c.frozen;
    fsm->SetUIFromNames("uiappreciatecg");
    Process()->ChangeProcess(T(P::Transfer));
    // The one name set above is the whole history, so it is either cleared to 0 or kept as 1.
    EXPECT_EQ(fsm->UIFormNames().size(), c.namesLeft);
    // The frozen row leaves its name behind, so the history and the flag are put back by hand.
    fsm->ResetUIFormNames();
    globals->IsFreezeUI = false;
  }
}

}  // namespace
}  // namespace avg
