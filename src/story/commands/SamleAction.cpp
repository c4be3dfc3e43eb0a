/*
 * Turns its text into a common-text id and, when run, opens a popup with that text, handing it a
 * ticket through which the batch is told of the end later.
 */
#include "src/story/commands/SamleAction.h"

#include "engine/core/Format.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGUtils.h"
#include "src/ui/ENUM_COMMON_TEXTTYPE.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UISample.h"

namespace avg {

SamleAction::SamleAction(std::string_view text) : PassThroughAction(text) {
  m_id = AVGUtils::ParseInt(text).value_or(0);
}

// Does not call the base Do, which would report the end at once and let the batch go on with the
// popup still open.
void SamleAction::Do() {
  Log::Plain::Debug(engine::Format("{0}: Do ({1})", ClassName(), args));
  state = ActionState::Complete;
  GameCommonTextSystem* texts = GameRegistry::Get<GameCommonTextSystem>();
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    // No popup can open, so none can close: the batch must not wait for it.
    Log::Error("SamleAction: no forms to show notice {0}; it counts as closed", m_id);
    ReportEnd();
    return;
  }
  UISampleViewModel page;
  // Without a text system the popup still opens, with empty content.
  page.Content = texts ? texts->GetCommonText(static_cast<ENUM_COMMON_TEXTTYPE>(m_id)) : std::string();
  // The ticket is captured by value, so the callback does not reach back into this action.
  page.SampleEvent = [ticket = EndTicket()] { ticket.Report(); };
  ui->ShowUIForms<UISample>(std::move(page));
}

}  // namespace avg
