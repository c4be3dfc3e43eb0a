#pragma once
// The main scene over a copy of the packed sample (tables, pictures), its
// scene given the stage objects it needs (StageScene.h), with the start-up
// preload run so the image table is there, a fresh stage-state record and a
// headless display. Story functions run through the scene's Lua host as the
// game runs them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/pictures/BGPoolSystem.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/runner/BatchSystem.h"
#include "src/ui/ObjectPoolComponent.h"
#include "tests/src/stage/StageScene.h"
#include "tests/support/GameSceneFixture.h"

namespace stagetest {

using Texts = std::vector<std::string>;

class StageSceneTest : public testsupport::GameSceneTest {
 protected:
  avg::AVGModule* module = nullptr;
  avg::BatchSystem* batches = nullptr;
  avg::BackCanvasComponent* canvas = nullptr;
  avg::GameSaveDataCommandManager* record = nullptr;

  void SetUp() override {
    namespace fs = std::filesystem;
    MakeFolders("stage");
    if (HasFatalFailure()) return;
    std::error_code ec;
    fs::copy(AVG_PACKED_DIR, packed, fs::copy_options::recursive, ec);
    ASSERT_FALSE(ec) << "copy of the packed sample: " << ec.message();
    testsupport::WriteFile(packed + "/Scenes/Main.scene.json",
                           StageSceneText(AVG_CONTENT_DIR "/loose/Scenes/Main.scene.json"));
    testsupport::GameSceneOptions options;
    options.initData = false;
    options.display = true;
    StartRuntime(packed, options);
    LoadMainScene();
    if (HasFatalFailure()) return;
    avg::GamePreloadSystem* queue = avg::GameEntry::GameSystem()->GamePreloadSystem();
    ASSERT_NE(queue, nullptr);
    bool closed = false;
    queue->SetCloseViewEvent([&closed] {
      avg::GameEntry::GEInstance()->InitData();
      closed = true;
    });
    queue->StartPreload();
    ASSERT_TRUE(RunUntil([&] { return closed; }, 3000)) << "the start-up preload did not close";
    CaptureLog();
    module = avg::GameEntry::AVGModule();
    batches = avg::GameEntry::GameSystem()->BatchSystem();
    canvas = avg::GameEntry::BackCanvas();
    record = avg::GameEntry::GameCommandDataMgr();
    ASSERT_NE(module, nullptr);
    ASSERT_NE(batches, nullptr);
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->BgMgr(), nullptr) << "the scene has no back canvas";
    ASSERT_NE(record, nullptr);
    record->InitData();
  }

  void SetSpeedMode(avg::ENUM_SPEEDMODE mode) { avg::GameEntry::GameSystem()->AVGSpeedModeSystem()->SetCurSpeedMode(mode); }

  // Runs `body` as the story function branch.f of a fresh script "t" and
  // leaves its task list current and paused.
  void Call(const std::string& body) {
    testsupport::WriteFile(packed + "/Lua/AVG/Story/t.lua.bytes",
                           "branch = branch or {}\nfunction branch.f()\n" + body + "\nend\n");
    module->CallLuaFuncInFile("t.lua", "branch.f", false);
  }
  static std::string Describe(const avg::ActionBase& action) {
    if (auto* batch = dynamic_cast<const avg::BatchAction*>(&action))
      return "BatchAction[" + std::to_string(batch->Members().size()) + "]";
    return action.ClassName() + "(" + action.args + ")";
  }
  Texts Pending() const {
    Texts out;
    for (const auto& a : batches->PendingActions()) out.push_back(Describe(*a));
    return out;
  }
  Texts Listed() const {
    Texts out;
    if (module->CurAM())
      for (const auto& a : module->CurAM()->WaitingTalkList()) out.push_back(Describe(*a));
    return out;
  }
  bool ListDone() const {
    const avg::AVGActionManager* list = module->CurAM();
    return list && list->Position() >= static_cast<int>(list->WaitingTalkList().size());
  }
  // Steps until the task list has ended every command.
  [[nodiscard]] bool PlayToTheEnd(int maxFrames = 600) {
    module->StartAction();
    return RunUntil([&] { return ListDone(); }, maxFrames);
  }
  // Plays a story function queued with Call through to its end.
  [[nodiscard]] bool Play(const std::string& body, int maxFrames = 600) {
    Call(body);
    return PlayToTheEnd(maxFrames);
  }

  avg::BGManager* Backgrounds() const { return canvas->BgMgr(); }
  // The picture of a shown background seed, or null.
  engine::RawImage* BG(int seed) const { return Backgrounds()->GetImg(seed); }
  float BGAlpha(int seed) const {
    engine::RawImage* img = BG(seed);
    return img ? img->Alpha() : -1;
  }
  // The record's list form.
  Texts CommandList() const { return record->GetCommandList(); }
  Texts ListOf(const std::string& kind) const {
    Texts out;
    for (const std::string& entry : CommandList())
      if (entry.rfind(kind + "|", 0) == 0) out.push_back(entry);
    return out;
  }
  std::string BGRecord(int seed) const { return record->GetBGCommandInfo(std::to_string(seed)); }
  std::size_t ParkedBGObjects() const {
    avg::GameObjectPool* pool = avg::GameEntry::ObjectPool()->Pool(avg::ENUM_POOLTYPE::BG);
    return pool ? pool->ParkedCount() : 0;
  }
};

}  // namespace stagetest
