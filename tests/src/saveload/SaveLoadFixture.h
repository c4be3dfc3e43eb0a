#pragma once
// The main scene over the packed sample the build makes (forms, tables,
// story), with the start-up preload run so the tables and common texts are
// there, a fresh persistent folder per test and a headless display, so taps
// reach the forms through their cameras.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RecyclingScrollView.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/screens/saveload/SaveLoadItem.h"
#include "src/screens/saveload/SaveLoadItemPoolSystem.h"
#include "src/screens/saveload/SaveLoadSystem.h"
#include "src/screens/saveload/UISaveLoad.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UITalk.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameSaveShowData.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/ObjectPoolComponent.h"
#include "tests/support/GameSceneFixture.h"

namespace saveloadtest {

class SaveLoadTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    testsupport::GameSceneOptions options;
    options.display = true;
    // The start-up preload reads the tables; its close runs the second phase.
    options.startUpPreload = true;
    SetUpGameScene("saveload", AVG_PACKED_DIR, options);
  }

  static avg::GameSystemManager* Systems() { return avg::GameEntry::GameSystem(); }
  static avg::SaveLoadSystem* Saves() { return Systems()->UISaveLoadSystem(); }
  static avg::GameDataSystem* Data() { return avg::GameEntry::GameDataManager(); }
  static avg::ProcessComponent* Process() { return avg::GameEntry::Process(); }
  avg::UISaveLoad* Form() const { return static_cast<avg::UISaveLoad*>(fsm->GetUIForm("uisaveload")); }
  bool FormShown() const { return Form() && Form()->transform() && Form()->isActive(); }
  engine::RecyclingScrollView* List() const { return Form() ? Form()->ScrollView() : nullptr; }

  // Opens the save (0) or load (1) screen and waits until its load has ended.
  [[nodiscard]] bool Open(int viewType) {
    if (viewType == 0) Saves()->OpenSaveView();
    else Saves()->OpenLoadView();
    return RunUntil([&] { return FormShown() && fsm->IsPause(); }, 300) && RunUntil([] { return true; }, 2);
  }
  // The cell component showing entry `index`, or null.
  avg::SaveLoadItem* Cell(int index) const {
    engine::GameObject* cell = List() ? List()->CellAt(index) : nullptr;
    return cell ? cell->GetComponent<avg::SaveLoadItem>() : nullptr;
  }
  std::string CellText(int index) const {
    avg::SaveLoadItem* cell = Cell(index);
    return cell && cell->m_Content ? cell->m_Content->GetText() : std::string("<no cell>");
  }
  // A summary as a saved slot leaves it (the data facade stamps its date);
  // the date it got.
  static std::string PutSummary(int slot, const std::string& chapter, const std::string& line) {
    avg::GameSaveShowData info;
    info.ChapterName = chapter;
    info.Index = slot;
    info.ShowText = line;
    info.FileName = std::to_string(slot);
    Data()->AddSaveInfo(slot, info);
    std::optional<avg::GameSaveShowData> stored = Data()->GetSaveInfo(slot);
    return stored ? stored->Date : std::string();
  }
  static void ToProcess(avg::ENUM_PROCESSTYPE type) { Process()->ChangeProcess(static_cast<int>(type)); }
  // The shared dialog, when it is shown.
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
  static void Answer(bool yes) { Systems()->GameCommonTextSystem()->OnCommonUIConfirmCallback(yes); }

  // The sample's first two lines.
  static constexpr const char* kLine1 =
      "The ferry bell rang three times across the marsh, and then a fourth time, which it never does.";
  static constexpr const char* kLine2 = "Four bells. The tide tables say the last crossing left an hour ago.";
  static avg::UITalk* Window() { return Systems()->TalkSystem()->Window(); }
  static bool Showing(const char* line) {
    avg::UITalk* window = Window();
    return window && window->ShownContent() == line;
  }
  static bool InStory() { return Process()->CurrentProcessType() == static_cast<int>(avg::ENUM_PROCESSTYPE::DramaWorld); }
  // A tap in the middle of the screen (screen positions count from the bottom-left).
  static void Tap() { engine::Input::InjectTap({640, 360}); }
  // Waits until `line` is on screen and typed out whole (a tap ends its typing).
  [[nodiscard]] bool WaitForLine(const char* line) {
    if (!RunUntil([&] { return InStory() && Showing(line); }, 900)) return false;
    rt->RunFrames(2);
    if (Window()->IsTyping()) Tap();
    return RunUntil([&] { return !Window()->IsTyping(); }, 60) && RunUntil([] { return true; }, 3);
  }
  // From the title, a new game of the sample played to its second line.
  [[nodiscard]] bool PlayToTheSecondLine() {
    ToProcess(avg::ENUM_PROCESSTYPE::HomeWorld);
    if (!RunUntil([&] { return fsm->GetUIForm("uimain") && fsm->IsPause(); }, 300)) return false;
    avg::IProcessTransfer::Current()->HomeTransferToDungeonByNew("", "");
    if (!WaitForLine(kLine1)) return false;
    Tap();  // the first line completes
    return WaitForLine(kLine2);
  }
};

}  // namespace saveloadtest
