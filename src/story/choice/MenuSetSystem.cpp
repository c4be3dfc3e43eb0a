/*
 * Runs a choice from its answers to the jump that the tapped one causes. ShowMenuSet filters the
 * answers, stores their jump targets under "Menu1" to "Menu4" and opens the form. OnMenuClick
 * looks the tapped key up in that map, writes the target into the global data and leaves the
 * closing work to the end of the current batch. A click lock spans the time from the tap to that
 * batch end, so one choice takes one answer.
 */
#include "src/story/choice/MenuSetSystem.h"

#include <typeinfo>

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "src/state/GameScriptNodeDataManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/BatchSystem.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/choice/UIMenuSet.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"

namespace avg {

namespace {

TalkSystem* Talk() {
  return GameRegistry::Get<TalkSystem>();
}

std::string CurrentScript() {
  AVGModule* module = AVGModule::Current();
  return module ? module->CurrentScript() : std::string();
}

}  // namespace

std::string MenuSetSystem::MenuKey(int position) { return "Menu" + std::to_string(position + 1); }

int MenuSetSystem::ShowMenuSet(const Texts& menutextarr, const std::optional<Texts>& menueventarr,
                               const std::optional<Texts>& menujumpfilearr, std::int32_t index) {
  // The texts and the index are kept because OnMenuClick needs them later for the seen mark and
  // the selection node. The old jump map is emptied so that no target of an earlier choice can be
  // found.
  menuTextList = menutextarr;
  m_SelActionIndex = index;
  m_MenuEventDic.clear();
  MenuSetViewModel page;
  const GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  int offered = 0;
  if (menutextarr.size() > MenuSetViewModel::kAnswers)
    Log::Warning("[MenuSet] Choice {0} has {1} answers; only the first {2} are offered", index, menutextarr.size(),
                 MenuSetViewModel::kAnswers);
  // The loop keeps the original positions: if answer 1 is empty, answers 0 and 2 are stored as
  // "Menu1" and "Menu3", and the page leaves slot 1 blank. Seen marks and jump lookups rely on
  // these unshifted positions.
  for (int i = 0; i < static_cast<int>(menutextarr.size()) && i < MenuSetViewModel::kAnswers; ++i) {
    const std::string& text = menutextarr[static_cast<std::size_t>(i)];
    if (text.empty()) continue;  // an empty answer shows no button
    // An answer without a story function would lead nowhere: it is not offered.
    const std::string* func = menueventarr && static_cast<std::size_t>(i) < menueventarr->size()
                                  ? &(*menueventarr)[static_cast<std::size_t>(i)]
                                  : nullptr;
    // Covers both a missing list and one shorter than the answers: with three texts and two
    // functions, position 2 gets a null pointer here.
    if (!func || func->empty()) {
      Log::Error("[MenuSet] Choice {0}: answer {1} (\"{2}\") has no story function in \"funcs\"; it is not offered",
                 index, i, text);
      continue;
    }
    MenuSetJumpData jump;
    jump.JumpFunc = *func;
    if (menujumpfilearr && static_cast<std::size_t>(i) < menujumpfilearr->size())
      jump.JumpFile = (*menujumpfilearr)[static_cast<std::size_t>(i)];
    m_MenuEventDic.insert_or_assign(MenuKey(i), std::move(jump));
    page.Text(i) = text;
    page.Selected(i) = data && data->HasSelectionState(index, i);
    ++offered;
  }
  // Zero tells the caller that no form was opened and no tap will come, so it has to end the
  // choice itself.
  if (offered == 0) return 0;
  OpenForm(page);
  return offered;
}

// Handles the first tap in a fixed order: report the choice's end, complete the question line,
// mark the answer as seen, set the jump, then schedule the closing.
void MenuSetSystem::OnMenuClick(std::string_view menustr, std::int32_t selindex) {
  // Set by the first tap and released in atBatchEnd or by ResetMenuSetSystem; taps in between are
  // dropped, so a double tap cannot record two answers.
  if (m_SelClickLock) return;
  m_SelClickLock = true;

  if (OnSelectionComplete) {
    // The callback is moved out and the member cleared before the call, so it runs once, and one
    // assigned during the call is not wiped afterwards.
    std::function<void()> complete = std::move(OnSelectionComplete);
    OnSelectionComplete = nullptr;
    complete();
  }
  // The question line was shown whole: completing it reports its own end.
  if (TalkSystem* talk = Talk()) talk->TalkComplete();

  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  // An index of -1, the initial value, stands for no choice, and nothing is marked as seen for it.
  if (m_SelActionIndex != -1 && data) data->AddSelectionState(m_SelActionIndex, selindex);

  auto jump = m_MenuEventDic.find(menustr);
  if (jump != m_MenuEventDic.end()) {
    GameGlobalData* global = data ? data->GameGlobalData() : nullptr;
    const std::string current = CurrentScript();
    if (global) {
      global->JumpFuncName = jump->second.JumpFunc;
      // An answer in the script being played (or naming none) clears the
      // script name, so a name left by an earlier jump cannot redirect it.
      if (jump->second.JumpFile.empty() || jump->second.JumpFile == current)
        global->JumpScriptName.clear();
      else
        global->JumpScriptName = jump->second.JumpFile;
    }
    Log::Info("[MenuSet] Choice {0} of {1}: answer {2} leads to {3} in {4}", m_SelActionIndex, current, selindex,
              jump->second.JumpFunc, jump->second.JumpFile.empty() ? current : jump->second.JumpFile);
  } else {
    Log::Warning("[MenuSet] Choice {0}: {1} is no answer of it; no jump is set", m_SelActionIndex, menustr);
  }

  // Copies are taken because the lambda may run after another ShowMenuSet has replaced the
  // members; the node must record the choice that was tapped.
  const Texts texts = menuTextList;
  const std::int32_t index = m_SelActionIndex;
  // The lock is released last, after the form is closed, the speed mode resumed and the node
  // added, so a tap during these steps is still ignored.
  auto atBatchEnd = [this, texts, index, selindex] {
    CloseForm();
    if (AVGSpeedModeSystem* modes = CurrentSpeedModeSystem()) modes->ResumeSpeedMode();
    if (GameScriptNodeDataManager* nodes = GameRegistry::Get<GameScriptNodeDataManager>())
      nodes->AddSelNode(texts, index, selindex);
    m_SelClickLock = false;
  };
  // With no current batch there is no end to wait for, so the closing steps run at once; otherwise
  // the lock would stay set.
  if (BatchSystem* batches = BatchSystem::Current())
    batches->SetBatchEndEvent(std::move(atBatchEnd));
  else
    atBatchEnd();
}

UIMenuSet* MenuSetSystem::Form() const {
  // An attached form takes precedence over the framework's. Without either, the result is null,
  // which callers must check.
  if (m_attached) return m_attached;
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  UIFSMManager* fsm = ui ? ui->FsmManager() : nullptr;
  return fsm ? dynamic_cast<UIMenuSet*>(fsm->GetUIForm(BaseUIForm::KeyOf(typeid(UIMenuSet)))) : nullptr;
}

void MenuSetSystem::OpenForm(const MenuSetViewModel& page) {
  m_lastPage = page;
  m_formOpen = true;
  // An attached form bypasses the framework, so its page is set by hand and Redisplay is called to
  // draw it.
  if (m_attached) {
    m_attached->data = page;
    m_attached->Redisplay();
    return;
  }
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UIMenuSet>(page);
}

void MenuSetSystem::CloseForm() {
  m_formOpen = false;
  if (m_attached) {
    m_attached->Hiding();
    return;
  }
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UIMenuSet>();
}

}  // namespace avg
