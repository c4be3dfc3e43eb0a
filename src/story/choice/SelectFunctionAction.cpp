#include "src/story/choice/SelectFunctionAction.h"

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/choice/MenuSetSystem.h"

namespace avg {

void SelectFunctionAction::Create(Param pa, engine::LuaTable tab) {
  state = ActionState::NotStart;
  p = std::move(pa);
  m_settings = std::move(tab);
  if (!m_settings.Valid()) return;
  maxSecond = m_settings.Get<float>("time").value_or(0.0f);
  defFn = m_settings.Get<std::string>("defFn").value_or("");
  funcs = m_settings.Get<Texts>("funcs");
  files = m_settings.Get<Texts>("files");
  chooseValue = m_settings.Get<std::string>("chooseValue").value_or("");
}

void SelectFunctionAction::Do() {
  MenuSetSystem* menus = GameRegistry::Get<MenuSetSystem>();
  maxSecond = -1;
  state = ActionState::Complete;
  if (!menus) {
    Log::Error("[SelectFunctionAction] No choice menu; choice {0} is passed over", Index);
    ReportEnd();
    return;
  }
  // The answer's report, kept as a ticket: a tap that comes after this
  // choice's batch was torn down counts for nothing.
  menus->OnSelectionComplete = [ticket = EndTicket()] { ticket.Report(); };
  menus->SetSelectAction(this);
  if (menus->ShowMenuSet(p.Sel, funcs, files, Index) > 0) {
    // Automatic and skip modes stop while the answers are up.
    if (AVGSpeedModeSystem* modes = CurrentSpeedModeSystem()) modes->PauseSpeedMode(true);
    return;
  }

  // Nothing to tap: the choice ends here and the story goes on.
  AVGModule* module = AVGModule::Current();
  Log::Error("[SelectFunctionAction] Choice {0} of {1}.{2} offers no answer (answers {3}, \"funcs\" {4}); it ends at once",
             Index, module ? module->CurrentScript() : std::string(), module ? module->CurFunctionName() : std::string(),
             p.Sel.size(), funcs ? static_cast<int>(funcs->size()) : -1);
  menus->OnSelectionComplete = nullptr;
  ReportEnd();
}

// The older driver's fast replay shows no choice.
engine::Routine SelectFunctionAction::Recover() { co_await engine::NextFrame{}; }

}  // namespace avg
