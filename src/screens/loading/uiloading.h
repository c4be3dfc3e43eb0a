#pragma once
// The small loading indicator while a story loads. It is opened hidden once,
// shown and hidden by handing it a new UILoadingModel, and survives the
// close-all and unload-all of story transitions.
#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine { class GameObject; }

namespace avg {

class uiloading : public BaseUIForm {
 public:
  bool isOpenMask() const override { return false; }
  bool isAutoClear() const override { return false; }
  // Puts the form on the pop-up layer and keeps its backdrop "BG" off.
  void Collect() override;
  void Display() override;
  void Redisplay() override;
  // The form's object is active exactly when the page data says isShow;
  // page data of any other type changes nothing.
  void Refresh();

 private:
  engine::Ref<engine::GameObject> m_MaskTrasf;
};

}  // namespace avg
