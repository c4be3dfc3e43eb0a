/*
 * Holds the base form operations that need the scene object or the UI facade. The object's
 * visibility and the isactive flag are separate: TempHiding changes only the object, while Freeze
 * leaves it visible but no longer active. Without a scene object only the flag changes.
 */
#include "src/ui/BaseUIForm.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/core/Type.h"
#include "src/ui/UIComponent.h"

namespace avg {

std::string BaseUIForm::KeyOf(const std::type_info& type) {
  std::string key = Type::ShortName(type);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

void BaseUIForm::CloseUIForm() {
  // UIName uses the dynamic type, so a derived form closes under its own key.
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm(UIName());
}

void BaseUIForm::TempHiding() {
  if (engine::GameObject* o = gameObject.Get()) o->SetActive(false);
}

void BaseUIForm::Redisplay() {
  if (engine::GameObject* o = gameObject.Get()) o->SetActive(true);
  isactive = true;
}

void BaseUIForm::Freeze() {
  isactive = false;
  if (engine::GameObject* o = gameObject.Get()) o->SetActive(true);
}

}  // namespace avg
