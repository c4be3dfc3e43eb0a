#pragma once
// The headless main scene with its second wave of systems and an empty
// stage-state record: the back canvas with its layer nodes, the object
// pools, the fade- and slide-mask pool systems and the advance modes. Tween
// commands are run the way the task list runs them (Do, then Update each
// frame while Running); library tweens are stepped by hand with a fixed
// frame time, so nothing else moves in between.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/canvas/RawImage.h"
#include "engine/tween/TweenManager.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/masks/FadeMaskPoolSystem.h"
#include "src/stage/masks/SlideMaskPoolSystem.h"
#include "src/stage/tweens/TweenAction.h"
#include "src/stage/masks/UIFadeMask.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/BatchSystem.h"
#include "src/ui/ObjectPoolComponent.h"
#include "tests/src/frame/FrameFixture.h"

namespace tweentest {

constexpr float kFrame = 1.0f / 30;

class StageTweenTest : public frametest::DataFolderTest {
 protected:
  std::unique_ptr<engine::Runtime> rt;
  avg::GameSystemManager* systems = nullptr;
  avg::AVGSpeedModeSystem* modes = nullptr;
  avg::BatchSystem* batches = nullptr;
  avg::FadeMaskPoolSystem* fades = nullptr;
  avg::SlideMaskPoolSystem* slides = nullptr;
  avg::GameSaveDataCommandManager* record = nullptr;
  avg::ObjectPoolComponent* pools = nullptr;
  avg::BackCanvasComponent* canvas = nullptr;

  void SetUp() override {
    DataFolderTest::SetUp();
    if (HasFatalFailure()) return;
    WritePacked("Lua/Init.lua.bytes", "\n");
    WriteScene();
    if (HasFatalFailure()) return;
    engine::RegisterRenderComponents();
    rt = std::make_unique<engine::Runtime>();
    engine::Input::Install(*rt);
    avg::RegisterGameScenes(*rt);
    ASSERT_NE(rt->LoadScene(avg::kMainSceneName), nullptr);
    const int logoType = static_cast<int>(avg::ENUM_PROCESSTYPE::Logo);
    if (auto* logo = dynamic_cast<avg::ProcessBase*>(avg::GameEntry::Process()->GetProcess(logoType)))
      engine::GameObject::DestroyImmediate(logo);
    avg::GameEntry::GEInstance()->InitData();
    systems = avg::GameEntry::GameSystem();
    ASSERT_NE(systems, nullptr);
    modes = systems->AVGSpeedModeSystem();
    batches = systems->BatchSystem();
    fades = systems->FadeMaskPoolSystem();
    slides = systems->SlideMaskPoolSystem();
    record = avg::GameEntry::GameCommandDataMgr();
    pools = avg::GameEntry::ObjectPool();
    canvas = avg::GameEntry::BackCanvas();
    ASSERT_NE(modes, nullptr);
    ASSERT_NE(batches, nullptr);
    ASSERT_NE(fades, nullptr);
    ASSERT_NE(slides, nullptr);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(pools, nullptr);
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->GetLayer(3), nullptr) << "the back canvas has its layer nodes";
    record->InitData();
  }
  void TearDown() override {
    rt.reset();
    DataFolderTest::TearDown();
  }

  // The shipped main scene as the packer copies it; a scene without the back
  // canvas node gets one, so the stage has its layers.
  void WriteScene() {
    std::ifstream in(AVG_CONTENT_DIR "/loose/Scenes/Main.scene.json");
    ASSERT_TRUE(in.good());
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& root : scene["roots"]) {
      if (root.value("name", "") != "Game") continue;
      for (auto& child : root["children"]) {
        if (child.value("name", "") != "AVGCanvas") continue;
        bool has = false;
        for (auto& c : child["children"]) has = has || c.value("name", "") == "BackCanvas";
        if (!has)
          child["children"].push_back(
              {{"name", "BackCanvas"}, {"rect", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}});
      }
    }
    WritePacked("Scenes/Main.scene.json", scene.dump());
  }

  void SetMode(avg::ENUM_SPEEDMODE mode) { modes->SetCurSpeedMode(mode); }

  // Starts a command as the task list does.
  std::unique_ptr<avg::TweenAction> Start(const std::string& text) {
    auto action = std::make_unique<avg::TweenAction>(text);
    action->Do();
    return action;
  }
  // Steps the library tweens and the command until it completes; false when
  // it did not within `maxSeconds`.
  [[nodiscard]] bool RunToEnd(avg::TweenAction& action, float maxSeconds = 10) {
    for (int i = 0, n = static_cast<int>(maxSeconds / kFrame); i < n; ++i) {
      if (action.GetState() == avg::ActionState::Complete) return true;
      engine::TweenManager::Step(kFrame, kFrame);
      action.Update(kFrame);
    }
    return action.GetState() == avg::ActionState::Complete;
  }
  // Steps `seconds` of frames while the command runs.
  void Advance(avg::TweenAction& action, float seconds) {
    for (int i = 0, n = static_cast<int>(seconds / kFrame + 0.5f); i < n; ++i) {
      engine::TweenManager::Step(kFrame, kFrame);
      if (action.GetState() == avg::ActionState::Running) action.Update(kFrame);
    }
  }
  // The ends counted by the batch system.
  int Counted() const { return batches->ImmeFuncNum(); }
  std::vector<std::string> List() const { return record->GetCommandList(); }
  // The entries of the masks (fade-outs and the covering slide) in the list
  // form; the layer order the masks raise is the back canvas's own entry.
  std::vector<std::string> MaskEntries() const {
    std::vector<std::string> out;
    for (const std::string& e : List())
      if (e.rfind("fadeout|", 0) == 0 || e.rfind("SlideTween|", 0) == 0) out.push_back(e);
    return out;
  }
  engine::RawImage* FadeImage(int layer) const {
    return fades->HasFadeMask(layer) ? avg::UIFadeMask::ImageOf(fades->GetFadeMask(layer)) : nullptr;
  }
  std::size_t ParkedFadeMasks() const { return pools->FadeMaskPool()->ParkedCount(); }
  std::size_t ParkedSlideMasks() const { return pools->SlideMaskPool()->ParkedCount(); }
};

inline bool Contains(const std::vector<std::string>& list, const std::string& entry) {
  for (const std::string& e : list)
    if (e == entry) return true;
  return false;
}

}  // namespace tweentest
