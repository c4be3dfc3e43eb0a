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
#include "src/ui/ObjectPoolComponent.h"
#include "tests/src/stage/StageScene.h"
#include "tests/support/StoryScriptFixture.h"

namespace stagetest {

using Texts = std::vector<std::string>;

class StageSceneTest : public testsupport::StageScriptTest {
 protected:
  avg::BackCanvasComponent* canvas = nullptr;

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
    options.display = true;
    options.startUpPreload = true;
    StartRuntime(packed, options);
    LoadMainScene();
    CaptureLog();
    if (HasFatalFailure()) return;
    canvas = avg::GameEntry::BackCanvas();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(canvas->BgMgr(), nullptr) << "the scene has no back canvas";
    FindTheStage();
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
  std::string BGRecord(int seed) const { return record->GetBGCommandInfo(std::to_string(seed)); }
  std::size_t ParkedBGObjects() const { return ParkedObjects(avg::ENUM_POOLTYPE::BG); }
  std::size_t ParkedObjects(avg::ENUM_POOLTYPE type) const {
    avg::GameObjectPool* pool = avg::GameEntry::ObjectPool()->Pool(type);
    return pool ? pool->ParkedCount() : 0;
  }
};

}  // namespace stagetest
