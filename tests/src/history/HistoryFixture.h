#pragma once
// The main scene over the packed sample the build makes, with the start-up
// preload run (tables, common texts), a fresh persistent folder per test and
// a headless display, so taps reach the forms. Helpers feed the script-node
// store directly (as the talk and choice commands do) or play the sample.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/RecyclingScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameScriptNode.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/backlog/GameHistorySystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/backlog/UIHistory.h"
#include "src/story/backlog/UIHistoryItem.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UICommon.h"
#include "tests/support/GameSceneFixture.h"

namespace historytest {

// Stands in for the process transfer: records the back-log jumps it gets.
class RecordingTransfer : public avg::IProcessTransfer {
 public:
  std::vector<avg::GameScriptNode> jumps;
  void HomeTransferToDungeonByNew(std::string_view, std::string_view) override {}
  void HomeTransferToDungeonByLoad(int) override {}
  void HomeTransferToDungeonByAppreciateCG(std::string_view, std::string_view) override {}
  void HomeTransferToDungeonByMarching(std::string_view, std::string_view, const std::map<std::string, int>&,
                                       std::string_view) override {}
  void DungeonTrasnferToDungeonByMarching(std::string_view, std::string_view, const std::map<std::string, int>&,
                                          std::string_view) override {}
  void DungeonTransferToDungeonByLoad(int) override {}
  void DungeonTransferToDungeonByHistory(const avg::GameScriptNode& node) override { jumps.push_back(node); }
  void DungeonTransferToDungeonByFunc(std::string_view) override {}
  void DungeonTransferToDungeonByScriptAndFunc(std::string_view, std::string_view) override {}
  void DungeonTransferToHome() override {}
  void DungeonTransferToSDKLogin() override {}
};

class HistoryTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    testsupport::GameSceneOptions options;
    options.display = true;
    options.startUpPreload = true;
    SetUpGameScene("history", AVG_PACKED_DIR, options);
  }

  static avg::GameSystemManager* Systems() { return avg::GameEntry::GameSystem(); }
  static avg::GameHistorySystem* History() { return Systems()->HistorySystem(); }
  static avg::GameScriptNodeDataManager* Nodes() { return avg::GameEntry::GameScriptNodeDataMgr(); }
  static avg::GameDataSystem* Data() { return avg::GameEntry::GameDataManager(); }
  static avg::GameGlobalData* Globals() { return Data()->GameGlobalData(); }
  static avg::ProcessComponent* Process() { return avg::GameEntry::Process(); }

  avg::UIHistory* Form() const { return static_cast<avg::UIHistory*>(fsm->GetUIForm("uihistory")); }
  bool FormShown() const { return Form() && Form()->transform() && Form()->isActive(); }
  engine::RecyclingScrollView* List() const { return Form() ? Form()->ScrollView() : nullptr; }
  avg::UIHistoryItem* Cell(int index) const {
    engine::GameObject* cell = List() ? List()->CellAt(index) : nullptr;
    return cell ? cell->GetComponent<avg::UIHistoryItem>() : nullptr;
  }
  static bool Shown(const engine::Ref<engine::Button>& button) {
    return button && button->Owner().ActiveInHierarchy();
  }

  // The store records lines and choices only in the story process; the
  // feeding tests stand in for it.
  static void FeedAsStory() {
    Nodes()->IsStoryProcess = [] { return true; };
  }

  // Opens the back-log and waits until its load has ended.
  [[nodiscard]] bool Open() {
    History()->OpenHistoryView();
    return RunUntil([&] { return FormShown() && fsm->IsPause(); }, 300) && RunUntil([] { return true; }, 2);
  }

  bool DialogShown() const {
    avg::BaseUIForm* dialog = fsm->GetUIForm("uicommon");
    return dialog && dialog->transform() && dialog->isActive();
  }
  std::string DialogText() const {
    avg::BaseUIForm* dialog = fsm->GetUIForm("uicommon");
    engine::GameObject* text = dialog && dialog->transform() ? dialog->transform()->Find("BG/Text") : nullptr;
    engine::Text* t = text ? text->GetComponent<engine::Text>() : nullptr;
    return t ? t->GetText() : std::string();
  }
  // As the dialog's buttons answer: the dialog closes, then the handler hears.
  static void Answer(bool yes) { avg::UICommon::Answer(yes); }

  // ---- the sample
  static constexpr const char* kLine1 =
      "The ferry bell rang three times across the marsh, and then a fourth time, which it never does.";
  static constexpr const char* kLine2 = "Four bells. The tide tables say the last crossing left an hour ago.";
  static constexpr const char* kLine3 = "The tables are paper, Zub. The water has never read them.";
  static avg::UITalk* Window() { return Systems()->TalkSystem()->Window(); }
  static bool Showing(const char* line) {
    avg::UITalk* window = Window();
    return window && window->ShownContent() == line;
  }
  static bool InStory() {
    return Process()->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld);
  }
  static void ToProcess(avg::ENUM_PROCESSTYPE type) { Process()->ChangeProcess(static_cast<int>(type)); }
  static void Tap() { engine::Input::InjectTap({640, 360}); }
  // Waits until `line` is on screen and typed out whole.
  [[nodiscard]] bool WaitForLine(const char* line) {
    if (!RunUntil([&] { return InStory() && Showing(line); }, 900)) return false;
    rt->RunFrames(2);
    if (Window()->IsTyping()) Tap();
    return RunUntil([&] { return !Window()->IsTyping(); }, 60) && RunUntil([] { return true; }, 3);
  }
  [[nodiscard]] bool ToTitle() {
    ToProcess(avg::ENUM_PROCESSTYPE::HomeWorld);
    return RunUntil([&] { return fsm->GetUIForm("uimain") && fsm->IsPause(); }, 300);
  }
  // From the title, a new game of the sample played to its third line.
  [[nodiscard]] bool PlayToTheThirdLine() {
    if (!ToTitle()) return false;
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
    if (!WaitForLine(kLine1)) return false;
    Tap();
    if (!WaitForLine(kLine2)) return false;
    Tap();
    return WaitForLine(kLine3);
  }
};

}  // namespace historytest
