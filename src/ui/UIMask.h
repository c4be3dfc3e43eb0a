#pragma once
// A full-screen mask form on the Mask layer: RefreshView fades its image in
// or out over half a second and then runs the page data's action; faded
// out, the form first closes itself. It survives close-all.
#include <functional>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine { class Image; }

namespace avg {

class UIMask : public BaseUIForm {
 public:
  static constexpr float kFadeSeconds = 0.5f;

  bool isAutoClear() const override { return false; }
  // The mask layer, and the image of the child "mask" made transparent.
  void Collect() override;
  void Display() override { BaseUIForm::Display(); }
  void Redisplay() override { BaseUIForm::Redisplay(); }
  void Hiding() override { BaseUIForm::Hiding(); }
  void RefreshView();
  void Complete() {}

  engine::Image* MaskImage() const { return m_Img.Get(); }

 private:
  engine::Ref<engine::Image> m_Img;
  bool m_isFade = false;
  std::function<void()> m_ExceHandle;
};

}  // namespace avg
