#include "src/story/older/SelectButton.h"

#include "src/story/older/AVGStage.h"
#include "src/story/older/ActionManager.h"
#include "src/story/older/LoadAndSave.h"
#include "src/story/older/NameDialog.h"
#include "src/story/runner/Helper.h"

namespace avg {

void SelectButton::onButton() {
  // Copied first: the panels' clones (this one too) go with the choice.
  const std::string file = onClick;
  if (ActionManager::instance) ActionManager::instance->RemoveFirst();
  AVGStage::CloseSelection();
  AVGStage::CallLuaFile(file, 0);
}

void SelectButtonFunction::onButton() {
  const std::string func = onClick;
  const std::string key = chooseValue;
  const std::int32_t answer = index;
  // The answers on offer go with the chosen one into the older back-log.
  std::vector<std::string> answers = AVGStage::FunctionSelectionTexts();
  if (ActionManager::instance) ActionManager::instance->RemoveFirst();
  AVGStage::CloseSelection();
  if (!key.empty()) Helper::SetParamInt(key, answer + 1);
  AVGStage::CallLuaFunc(func, 0);
  LoadAndSave::AddSelectionsRecord(std::move(answers));
  LoadAndSave::AddChosenRecord(answer);
  if (NameDialog* names = NameDialog::instance) names->ClearCounter();
}

}  // namespace avg
