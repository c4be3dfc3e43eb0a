#pragma once
// The common back-button form: its button "Back" closes it.
#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine { class Button; }

namespace avg {

class VqUIcommonUI : public BaseUIForm {
 public:
  void Collect() override;

 private:
  engine::Ref<engine::Button> btnReturn;
};

}  // namespace avg
