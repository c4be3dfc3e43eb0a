#pragma once
// The attribute record of a form.
#include "src/ui/UIFormType.h"

namespace avg {

class UIType {
 public:
  // Showing the form empties the stack of ReverseChange forms.
  bool IsClearStack = false;
  // The layer the form is shown on.
  UIFormType UIForms_Type = UIFormType::Normal;
  // Read only by the older form manager; the state machine asks GetFormShowMode.
  UIFormShowMode UIForms_ShowMode = UIFormShowMode::Normal;
  UIFormLucenyType UIForm_LucencyType = UIFormLucenyType::Lucency;
};

}  // namespace avg
