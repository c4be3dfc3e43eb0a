#pragma once
// The name-input form: the name field, the tip line and the confirm,
// leave and default-name buttons. It keeps no state of its own: every edit
// and tap goes to NameInputSystem, which answers with new page data.
#include <string>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class InputField;
class Text;
}  // namespace engine

namespace avg {

struct NameInputViewModel;

class UINameInput : public BaseUIForm {
 public:
  void Collect() override;
  void Display() override;
  void Redisplay() override;
  void RefreshView(const NameInputViewModel* view);

  void OnValueChanged(const std::string& name);
  void OnValueEndEdit(const std::string&) {}
  void OnBtnPrefabClick();
  void OnBtnReturnClick();
  void OnBtnSureClick();

  engine::InputField* Field() const { return InputFiledControl.Get(); }
  engine::Text* Tip() const { return TipText.Get(); }

 private:
  engine::Ref<engine::Button> BtnSure;
  engine::Ref<engine::Button> BtnCancel;
  engine::Ref<engine::Button> BtnPrefab;
  engine::Ref<engine::Text> TipText;
  engine::Ref<engine::InputField> InputFiledControl;
  // Set while the form writes the field itself, so its own write is not
  // taken for the player's edit.
  bool m_refreshing = false;
};

}  // namespace avg
