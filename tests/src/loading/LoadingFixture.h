#pragma once
// The main scene over a packed data folder holding the shipped loading
// screens ("ui/uipreload_<name>" over the picture bundle "image/preload")
// and the loading indicator ("ui/uiloading"), a fresh persistent folder per
// test and a log capture. Every test leaves the loader pools empty once its
// forms are unloaded.
#include <gtest/gtest.h>

#include <any>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Random.h"
#include "src/frame/GameEntry.h"
#include "src/frame/MainScene.h"
#include "src/screens/loading/UIPreloadForms.h"
#include "src/ui/BaseUIForm.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"
#include "tests/support/GameSceneFixture.h"
#include "tests/support/PackedContent.h"
#include "tests/support/TestSupport.h"

namespace loadingtest {

namespace fs = std::filesystem;
using testsupport::LogCapture;

// The keys of the twelve loading screens in the order of the random draw.
inline const std::array<const char*, 12> kPreloadKeys = {
    "uipreload_fenk", "uipreload_garv", "uipreload_wov", "uipreload_qirn", "uipreload_cuve", "uipreload_tolv",
    "uipreload_zub",  "uipreload_vyx",  "uipreload_wesp", "uipreload_jom", "uipreload_qox",  "uipreload_lusk"};

// Packed once per run.
inline const testsupport::PackedContent& PackedLoading() {
  static const testsupport::PackedContent packed("loading-packed", [] {
    std::vector<std::string> dirs = {"bundles/ui/uiloading", "bundles/image/preload"};
    for (const char* key : kPreloadKeys) dirs.push_back(std::string("bundles/ui/") + key);
    return testsupport::MainSceneContent(std::move(dirs));
  }());
  return packed;
}

class LoadingTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PackedLoading().ok);
    testsupport::GameSceneOptions options;
    options.checkPoolsEmpty = true;
    SetUpGameScene("loading", PackedLoading().packed, std::move(options));
  }

  avg::BaseUIForm* Form(const std::string& key) const { return fsm->GetUIForm(key); }
  bool Loaded(const std::string& key) const {
    avg::BaseUIForm* f = Form(key);
    return f && f->transform() && fsm->QueueCount() == 0;
  }
  // Opens a form and steps until its load has ended.
  void Open(const avg::FormClass& type, std::any data) {
    ui->ShowUIForms(type, std::move(data));
    ASSERT_TRUE(RunUntil([&] { return Loaded(type.Key()) && fsm->IsPause(); }));
  }
};

}  // namespace loadingtest
