/*
 * Runs a dialog with one text and two answers. Collect binds the template's nodes, Display and
 * Redisplay write the text from the form's data, and a click ends in Answer, which closes the form
 * and reports the result.
 */
#include "src/ui/UICommon.h"

#include <any>
#include <functional>
#include <string_view>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/ui/ButtonSoundEffect.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UIComponent.h"

namespace avg {
namespace {

engine::GameObject* Child(engine::GameObject& root, std::string_view path) {
  engine::GameObject* child = root.Find(path);
  // A missing node is logged and skipped, so the rest of the dialog still gets bound.
  if (!child) Log::Plain::Error(engine::Format("[UICommon] The template has no \"{0}\"", path));
  return child;
}

// The click goes through the button's sound companion, which plays the
// button's sound after the answer.
engine::Button* BindAnswer(engine::GameObject& root, std::string_view path, bool result) {
  engine::GameObject* child = Child(root, path);
  if (!child) return nullptr;
  // The handler captures only the result and calls a static method, so it holds no pointer to the
  // form.
  if (ButtonSoundEffect* sound = child->GetComponent<ButtonSoundEffect>())
    sound->AddBtnClick([result] { UICommon::Answer(result); });
  else
    Log::Plain::Error(engine::Format("[UICommon] \"{0}\" has no ButtonSoundEffect; it does not answer", path));
  return child->GetComponent<engine::Button>();
}

}  // namespace

void UICommon::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  CurrentUIType().UIForms_Type = UIFormType::PopUp;
  engine::GameObject* root = transform();
  if (!root) return;
  if (engine::GameObject* text = Child(*root, "BG/Text")) TextContent = text->GetComponent<engine::Text>();
  BtnSure = BindAnswer(*root, "Sure", true);
  BtnCancel = BindAnswer(*root, "Cancel", false);
  if (engine::GameObject* mask = Child(*root, "Mask")) {
    BtnMask = mask->GetComponent<engine::Button>();
    // Taps beside the dialog land here and do nothing.
    if (engine::Button* button = BtnMask.Get()) button->OnClick().AddListener([] {});
  }
}

void UICommon::Display() {
  BaseUIForm::Display();
  ShowContent();
}

void UICommon::Redisplay() {
  BaseUIForm::Redisplay();
  ShowContent();
}

void UICommon::ShowContent() {
  // The pointer form of any_cast gives null for data of another type instead of throwing; the text
  // then stays as it was.
  const UICommonViewModel* model = std::any_cast<UICommonViewModel>(&data);
  if (!model) return;
  if (engine::Text* text = TextContent.Get()) text->SetText(model->Content);
}

void UICommon::Answer(bool result) {
  // Closed before the result is reported, so a callback that opens this dialog again does not have
  // it closed by the old answer.
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UICommon>();
  if (GameCommonTextSystem* texts = GameRegistry::Get<GameCommonTextSystem>())
    texts->OnCommonUIConfirmCallback(result);
}

}  // namespace avg
