#pragma once
// The main scene (the shipped scene file, with its back canvas, layers and
// cut-in pool template) over a tiny packed folder: two role bundles of
// generated cut-in pictures. The cut-in table is filled by code with a few
// rows, including ones whose bundle or picture does not exist. Story
// functions run through the scene's Lua host as the game runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/stage/BackLayerManager.h"
#include "src/stage/cutins/CutInManager.h"
#include "src/stage/cutins/CutInPoolSystem.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/ui/ObjectPoolComponent.h"
#include "tests/support/PackedContent.h"
#include "tests/support/StoryScriptFixture.h"

namespace cutintest {

using Texts = std::vector<std::string>;

// A flat picture of one colour with a darker frame, so a screenshot shows
// where it lies.
inline std::string Art(int w, int h, const char* color) {
  return "{\"width\": " + std::to_string(w) + ", \"height\": " + std::to_string(h) +
         ", \"background\": \"" + color + "\", \"layers\": [{\"shape\": \"rect\", \"rect\": [0, 0, " +
         std::to_string(w) + ", 6], \"color\": \"#000000FF\"}]}";
}

// Packed once per test program.
inline const testsupport::PackedContent& PackedCutIns() {
  static const testsupport::PackedContent packed("cutin-packed", [] {
    testsupport::ContentToPack what = testsupport::MainSceneContent();
    what.written.push_back({"bundles/role/cutin/fixture/bundle.json", "{\"main\": \"c_fix_a\"}"});
    what.written.push_back({"bundles/role/cutin/fixture/c_fix_a.art.json", Art(200, 100, "#C03030FF")});
    what.written.push_back({"bundles/role/cutin/fixture/c_fix_b.art.json", Art(120, 80, "#3050C0FF")});
    what.written.push_back({"bundles/role/cutin/fixture/plain.art.json", Art(90, 90, "#C0C030FF")});
    what.written.push_back({"bundles/role/cutin/other/bundle.json", "{\"main\": \"c_oth_a\"}"});
    what.written.push_back({"bundles/role/cutin/other/c_oth_a.art.json", Art(64, 64, "#30C050FF")});
    return what;
  }());
  return packed;
}

// The layer the fixture's cut-ins use, and another one.
constexpr int kLayer = static_cast<int>(avg::BackCanvasLayer::ZPOS_FORE1);
constexpr int kOtherLayer = static_cast<int>(avg::BackCanvasLayer::ZPOS_FORE3);

class CutInSceneTest : public testsupport::StageScriptTest {
 protected:
  avg::BackCanvasComponent* canvas = nullptr;
  avg::CutInManager* cutins = nullptr;
  avg::CutInPoolSystem* pool = nullptr;

  static avg::S_CutInResource_DB Row(std::uint32_t id, std::string script, std::string path, std::string name,
                                     std::string group) {
    avg::S_CutInResource_DB row;
    row.id = id;
    row.ScriptName = std::move(script);
    row.Path = std::move(path);
    row.CutInName = std::move(name);
    row.ABName = row.Path;
    row.CutInGroupName = std::move(group);
    return row;
  }

  void SetUp() override {
    ASSERT_TRUE(PackedCutIns().ok) << "the fixture content did not pack";
    MakeFolders("cutin");
    if (HasFatalFailure()) return;
    testsupport::GameSceneOptions options;
    options.initData = false;
    options.display = true;
    StartRuntime(PackedCutIns().packed, options);
    LoadMainScene();
    if (HasFatalFailure()) return;
    avg::GameEntry::DBManager()->CutInResourceDB.AddDataFromList({
        Row(1, "c_fix", "role/cutin/fixture", "c_fix_a", "c_fix"),
        Row(2, "c_fixb", "role/cutin/fixture", "c_fix_b", "c_fix"),
        Row(3, "c_oth", "role/cutin/other", "c_oth_a", "c_oth"),
        Row(4, "c_othfix", "role/cutin/other", "c_oth_a", "c_fix"),
        Row(5, "c_lost", "role/cutin/missing", "c_lost_a", "c_lost"),
        Row(6, "c_nopic", "role/cutin/fixture", "c_not_there", "c_nopic"),
        Row(7, "c_bad", "role/cutin/fixture", "c_fix_a", "c_b=ad"),
        // Nothing of its record text holds "c_".
        Row(8, "c_plain", "role/cutin/fixture", "plain", "vosh"),
    });
    CaptureLog();
    avg::GameEntry::GEInstance()->InitData();
    canvas = avg::GameEntry::BackCanvas();
    cutins = avg::GameEntry::CutInManager();
    pool = avg::GameEntry::GameSystem()->CutInPoolSystem();
    ASSERT_NE(canvas, nullptr);
    ASSERT_NE(cutins, nullptr);
    ASSERT_NE(pool, nullptr);
    ASSERT_NE(canvas->GetLayer(kLayer), nullptr) << "the scene has no layer nodes";
    FindTheStage();
  }

  std::string Entry(const std::string& group) const { return record->GetRoleCommandInfo(group); }

  engine::GameObject* Layer(int layer = kLayer) const { return canvas->GetLayer(layer); }
  engine::GameObject* Obj(const std::string& group) const {
    return pool->isHasCutInObj(group) ? pool->GetCutInObj(group) : nullptr;
  }
  static engine::RawImage* Picture(engine::GameObject* obj) {
    engine::GameObject* role = obj ? obj->FindChild("Role") : nullptr;
    return role ? role->GetComponent<engine::RawImage>() : nullptr;
  }
  std::size_t Parked() const {
    avg::GameObjectPool* p = avg::GameEntry::ObjectPool()->Pool(avg::ENUM_POOLTYPE::CutIn);
    return p ? p->ParkedCount() : 0;
  }
  static bool HasBundleRecord(const std::string& name) {
    return avg::BundleResourceFunc::GetABLoader(avg::ENUM_RESTYPE::role, name) != nullptr;
  }
  // The Lua call that shows a cut-in.
  static std::string Show(const std::string& name, float x, float y, int layer, float speed, const std::string& cam) {
    return "Helper.CharaAppAll('" + name + "', { x = " + std::to_string(x) + ", y = " + std::to_string(y) +
           ", z = 7 }, 0, " + std::to_string(layer) + ", " + std::to_string(speed) + ", '" + cam + "')";
  }
  // The tween command a story queues by class name.
  static std::string Tween(const std::string& text) { return "Helper.ExecAction('TweenAction', '" + text + "')"; }
};

}  // namespace cutintest
