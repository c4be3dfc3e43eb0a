#pragma once
// The headless main scene with the talk system, the advance modes, the
// choice menu and a choice form wired by hand as its template gives it
// (answer buttons under "group", the two-, three- and four-answer anchors,
// the mask and the menu button). The form is attached to the choice menu,
// so answers are tapped by calling it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/core/LuaModule.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/story/choice/MenuSetSystem.h"
#include "src/story/choice/SelectFunctionAction.h"
#include "src/story/choice/UIMenuSet.h"
#include "tests/src/talk/TalkFixture.h"
#include "tests/support/TestSupport.h"

namespace choicetest {

using Texts = std::vector<std::string>;

// The anchors' heights, as a template places them.
inline float AnchorY(int count, int k) { return 200.0f - 80.0f * static_cast<float>(k) - 10.0f * static_cast<float>(count); }

class ChoiceTest : public talktest::TalkTest {
 protected:
  avg::MenuSetSystem* menus = nullptr;
  avg::GameScriptNodeDataManager* nodes = nullptr;
  avg::GameGlobalData* global = nullptr;
  avg::UIMenuSet form;
  engine::GameObject* root = nullptr;
  std::unique_ptr<testsupport::LogCapture> log;

  void SetUp() override {
    talktest::TalkTest::SetUp();
    if (HasFatalFailure()) return;
    menus = avg::GameEntry::GameSystem()->MenuSetSystem();
    nodes = avg::GameEntry::GameScriptNodeDataMgr();
    global = data->GameGlobalData();
    ASSERT_NE(menus, nullptr);
    ASSERT_NE(nodes, nullptr);
    ASSERT_NE(global, nullptr);
    nodes->IsStoryProcess = [] { return true; };
    BuildForm();
    menus->AttachForm(&form);
    log = std::make_unique<testsupport::LogCapture>();
  }
  void TearDown() override {
    log.reset();
    if (menus) menus->AttachForm(nullptr);
    talktest::TalkTest::TearDown();
  }

  void BuildForm() {
    root = engine::GameObject::Create("uimenuset");
    engine::GameObject* mask = engine::GameObject::Create("Mask", root);
    mask->AddComponent<engine::Image>();
    mask->AddComponent<engine::Button>();
    engine::GameObject* group = engine::GameObject::Create("group", root);
    for (int i = 1; i <= 4; ++i) {
      engine::GameObject* button = engine::GameObject::Create("Menu" + std::to_string(i), group);
      button->AddComponent<engine::Button>();
      button->SetLocalPosition({0, -500.0f - static_cast<float>(i), 0});  // the template's own place
      engine::GameObject::Create("Text", button)->AddComponent<engine::Text>();
    }
    const char* layouts[] = {"two", "three", "four"};
    for (int count = 2; count <= 4; ++count) {
      engine::GameObject* layout = engine::GameObject::Create(layouts[count - 2], root);
      for (int k = 0; k < count; ++k)
        engine::GameObject::Create(std::to_string(k + 1), layout)->SetLocalPosition({0, AnchorY(count, k), 0});
    }
    engine::GameObject* menu = engine::GameObject::Create("btnmenu", root);
    menu->AddComponent<engine::Button>();
    form.gameObject = root;
    form.Init();
  }

  // A choice run as the task list runs it: answers, then the script's
  // settings table given as Lua code ("funcs = {...}, files = {...}").
  std::unique_ptr<avg::SelectFunctionAction> Choice(int index, const Texts& answers, const std::string& settings) {
    engine::LuaState& lua = avg::LuaModule::Instance()->LuaEnv();
    EXPECT_TRUE(lua.Run("choiceSettings = {" + settings + "}", "choice settings").has_value());
    auto choice = std::make_unique<avg::SelectFunctionAction>();
    choice->Create(avg::SelectFunctionAction::Param{answers},
                   lua.Get<engine::LuaTable>("choiceSettings").value_or(engine::LuaTable{}));
    choice->Index = index;
    choice->Do();
    return choice;
  }
  int SelNodes() const {
    int n = 0;
    for (const avg::GameScriptNode& node : nodes->Nodes()) n += node.NodeType == avg::ENUM_SCRIPTNODE_TYPE::Selection;
    return n;
  }
  const std::vector<std::string>& Keys() { return data->MainDataMgr()->Data().SelectionStateList; }
};

}  // namespace choicetest
