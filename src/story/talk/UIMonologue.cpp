/*
 * Shows one monologue text and passes taps on to its opener. Collect finds the text and tap
 * button, or makes the whole form tappable. Display and Redisplay read the page from the form's
 * data and hand it to RefreshView, which marks the text complete. OnMaskClick then either
 * completes the text or runs the handler, depending on that flag.
 */
#include "src/story/talk/UIMonologue.h"

#include <any>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/talk/NovelViewModel.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"

namespace avg {

void UIMonologue::Collect() {
  engine::GameObject* root = transform();
  if (!root) return;
  engine::GameObject* text = root->Find("Bottom/Text");
  MsgText = text ? text->GetComponent<engine::Text>() : nullptr;
  if (!MsgText.Get()) Log::Warning("[UIMonologue] The template has no text \"Bottom/Text\"; the monologue is unseen");
  engine::GameObject* mask = root->Find("Mask");
  BtnClick = mask ? mask->GetComponent<engine::Button>() : nullptr;
  if (!BtnClick.Get()) {
    Log::Warning("[UIMonologue] The template has no button \"Mask\"; the whole form takes the taps");
    engine::Image* image = root->GetComponent<engine::Image>();
    if (!image) image = root->AddComponent<engine::Image>();
    // This also hides an image the root already had.
    if (image) image->SetAlpha(0);
    BtnClick = root->AddComponent<engine::Button>();
  }
  if (engine::Button* button = BtnClick.Get()) {
    button->OnClick().AddListener([] {
      // The tap reaches the form open now, so a tap that outlives an
      // unloaded form finds nothing.
      UIComponent* ui = GameRegistry::Get<UIComponent>();
      UIFSMManager* fsm = ui ? ui->FsmManager() : nullptr;
      BaseUIForm* open = fsm ? fsm->GetUIForm(BaseUIForm::KeyOf(typeid(UIMonologue))) : nullptr;
      if (auto* form = dynamic_cast<UIMonologue*>(open)) form->OnMaskClick();
    });
  }
}

void UIMonologue::Display() {
  BaseUIForm::Display();
  // The pointer form of any_cast gives null for other data, so the form then keeps its earlier
  // text.
  if (const MonologueViewModel* page = std::any_cast<MonologueViewModel>(&data)) RefreshView(*page);
}

void UIMonologue::Redisplay() {
  BaseUIForm::Redisplay();
  if (const MonologueViewModel* page = std::any_cast<MonologueViewModel>(&data)) RefreshView(*page);
}

void UIMonologue::RefreshView(const MonologueViewModel& page) {
  // Set directly, not typed: the text is all shown at once.
  m_text = page.Text;
  if (engine::Text* text = MsgText.Get()) text->SetText(m_text);
  // Completing here lets the first tap on a fresh page run the handler.
  OnTextPlayComplete();
}

void UIMonologue::OnMaskClick() {
  if (!isPlayComplete) {
    // Nothing types here: the text is shown whole, which completes it.
    if (engine::Text* text = MsgText.Get()) text->SetText(m_text);
    OnTextPlayComplete();
    return;
  }
  // Cleared before the handler, which may refresh the form and set the flag again; clearing
  // afterwards would undo that. Without a new page, the next tap only sets the flag and the one
  // after runs the handler again.
  isPlayComplete = false;
  if (CompleteHanlder) CompleteHanlder();
}

}  // namespace avg
