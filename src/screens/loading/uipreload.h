#pragma once
// The start-up loading screen: a full-screen picture and a progress slider.
// The twelve route variants (UIPreloadForms.h) differ only in their template;
// this class finds the slider and shows each UIPreloadViewModel handed to it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine { class Slider; }

namespace avg {

class uipreload : public BaseUIForm {
 public:
  // The picture bundle shared by the variants' templates.
  static constexpr const char* kPictureBundle = "image/preload";

  // Shown at once: the screen itself is what covers the start-up.
  bool isOpenMask() const override { return false; }
  std::optional<std::vector<std::string>> GetPreLoadList() const override {
    return std::vector<std::string>{kPictureBundle};
  }
  // Finds the slider "Slider".
  void Collect() override;
  void Display() override;
  void Redisplay() override;
  // Range and position of the slider from the page data; page data of any
  // other type changes nothing.
  void RefreshView();

  engine::Slider* LoadingSlider() const { return m_LoadingSlider.Get(); }

 private:
  engine::Ref<engine::Slider> m_LoadingSlider;
};

}  // namespace avg
