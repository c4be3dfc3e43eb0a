#include "src/ui/UISample.h"

#include <any>
#include <utility>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"

namespace avg {
namespace {

// The popup registered now: the click reaches the form through the framework,
// so a click that outlives an unloaded form finds nothing.
UISample* Registered() {
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  UIFSMManager* fsm = ui ? ui->FsmManager() : nullptr;
  return fsm ? dynamic_cast<UISample*>(fsm->GetUIForm(BaseUIForm::KeyOf(typeid(UISample)))) : nullptr;
}

}  // namespace

void UISample::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  CurrentUIType().UIForms_Type = UIFormType::PopUp;
  engine::GameObject* root = transform();
  if (!root) return;
  if (engine::GameObject* text = root->Find("BG/Text")) TextContent = text->GetComponent<engine::Text>();
  else Log::Plain::Error("[UISample] The template has no \"BG/Text\"");
  engine::GameObject* mask = root->Find("Mask");
  BtnMask = mask ? mask->GetComponent<engine::Button>() : nullptr;
  engine::Button* button = BtnMask.Get();
  if (!button) {
    Log::Plain::Error("[UISample] The template has no button \"Mask\"; the popup cannot be closed by a tap");
    return;
  }
  button->OnClick().AddListener([] {
    if (UISample* form = Registered()) form->OnMaskClick();
  });
}

void UISample::Display() {
  BaseUIForm::Display();
  const UISampleViewModel* model = std::any_cast<UISampleViewModel>(&data);
  if (!model) return;
  _handle = model->SampleEvent;
  if (engine::Text* text = TextContent.Get()) text->SetText(model->Content);
}

void UISample::OnMaskClick() {
  // Closed before the action runs, so an action that opens the popup again
  // is shown with its own text and action instead of being closed at once.
  std::function<void()> handle = std::move(_handle);
  _handle = nullptr;
  CloseUIForm();
  if (handle) handle();
}

}  // namespace avg
