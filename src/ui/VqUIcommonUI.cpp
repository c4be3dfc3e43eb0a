/*
 * Connects a click on the "Back" button to closing the form. The UI component is looked up at each
 * click, not stored, so a click while none is registered does nothing.
 */
#include "src/ui/VqUIcommonUI.h"

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/ui/UIComponent.h"

namespace avg {

void VqUIcommonUI::Collect() {
  BaseUIForm::Collect();
  engine::GameObject* root = transform();
  engine::GameObject* back = root ? root->Find("Back") : nullptr;
  engine::Button* button = back ? back->GetComponent<engine::Button>() : nullptr;
  // Without the button the form still finishes collecting; it then has no listener and btnReturn
  // keeps its earlier value.
  if (!button) {
    Log::Plain::Error("[VqUIcommonUI] the template has no button \"Back\"");
    return;
  }
  btnReturn = button;
  button->OnClick().AddListener([] {
    if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<VqUIcommonUI>();
  });
}

}  // namespace avg
