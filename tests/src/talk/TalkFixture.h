#pragma once
// The headless main scene with its second wave of systems: the talk
// system, the advance modes and the data facade of the running game. The
// talk window is a plain form object attached to the talk system, so taps
// are injected by calling it. Frames are explicit talk-system ticks of a
// fixed time, so nothing else advances in between.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/talk/TalkAction.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"
#include "tests/src/frame/FrameFixture.h"

namespace talktest {

constexpr float kFrame = 1.0f / 60;

class TalkTest : public frametest::MainSceneTest {
 protected:
  avg::TalkSystem* talk = nullptr;
  avg::AVGSpeedModeSystem* modes = nullptr;
  avg::BatchSystem* batches = nullptr;
  avg::GameDataSystem* data = nullptr;
  avg::GameMenuSetting* settings = nullptr;
  avg::UITalk window;
  std::string functionKey = "Story1_Func1";

  void SetUp() override {
    frametest::MainSceneTest::SetUp();
    if (HasFatalFailure()) return;
    avg::GameEntry::GEInstance()->InitData();
    avg::GameSystemManager* systems = avg::GameEntry::GameSystem();
    ASSERT_NE(systems, nullptr);
    talk = systems->TalkSystem();
    modes = systems->AVGSpeedModeSystem();
    batches = systems->BatchSystem();
    data = avg::GameEntry::GameDataManager();
    ASSERT_NE(talk, nullptr);
    ASSERT_NE(modes, nullptr);
    ASSERT_NE(batches, nullptr);
    ASSERT_NE(data, nullptr);
    data->SetCurrentFunctionKeySource([this] { return functionKey; });
    settings = data->GetgameMenuSetting();
    ASSERT_NE(settings, nullptr);
    settings->TextSpeed = 30;
    settings->AutoModeSpeed = 3;
    settings->ForceModeSpeed = 20;
    settings->ReadModeSpeed = 20;
    talk->AttachWindow(&window);
  }
  void TearDown() override {
    if (talk) talk->AttachWindow(nullptr);
    frametest::MainSceneTest::TearDown();
  }

  // One line of the two-line story, run as the task list runs it.
  std::unique_ptr<avg::TalkAction> Show(int index, const std::string& content, const std::string& name = "Aya",
                                         int type = 1) {
    auto line = std::make_unique<avg::TalkAction>(name, content, type);
    line->Index = index;
    line->Do();
    return line;
  }
  // Ticks the talk system for `seconds` of frames.
  void Advance(float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) talk->Update(kFrame);
  }
  // Ticks until `done` holds, at most `maxSeconds`; false when it never did.
  [[nodiscard]] bool TickUntil(const std::function<bool()>& done, float maxSeconds = 10) {
    for (int i = 0, n = static_cast<int>(maxSeconds / kFrame); i < n && !done(); ++i) talk->Update(kFrame);
    return done();
  }
  int Counted() const { return batches->ImmeFuncNum(); }
};

}  // namespace talktest
