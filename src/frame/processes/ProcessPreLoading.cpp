/*
 * Shows a loading bar that advances by time alone, then changes to the title. OnEnter finds the
 * bar in the scene and starts Fill only when both the loading object and its slider exist;
 * otherwise it logs the reason.
 */
#include "src/frame/processes/ProcessPreLoading.h"

#include "engine/canvas/Slider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/Log.h"

namespace avg {

int ProcessPreLoading::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::PreLoading); }

void ProcessPreLoading::OnEnter(std::any userData) {
  ProcessBase::OnEnter(std::move(userData));
  engine::GameObject* root = OwnerPtr() ? OwnerPtr()->Root() : nullptr;
  engine::GameObject* loading = root ? root->Find("AVGCanvas/FrontCanvas/UILoading") : nullptr;
  if (!loading) {
    Log::Error("[ProcessPreLoading] No AVGCanvas/FrontCanvas/UILoading under the scene root; nothing to fill");
    return;
  }
  // Held as Refs because the routine runs for seconds, and either object may be destroyed
  // meanwhile.
  m_UILoadingTransf = engine::Ref<engine::GameObject>(loading);
  loading->SetActive(true);
  engine::GameObject* sliderObject = loading->FindChild("Slider");
  engine::Slider* slider = sliderObject ? sliderObject->GetComponent<engine::Slider>() : nullptr;
  if (!slider) {
    Log::Error("[ProcessPreLoading] UILoading has no Slider; nothing to fill");
    return;
  }
  m_LoadingSlider = engine::Ref<engine::Slider>(slider);
  // With the range 1 to 10 the step number is the slider value: step 1 shows an empty bar, step 10
  // a full one.
  slider->SetMinValue(1);
  slider->SetMaxValue(kSteps);
  StartRoutine(Fill());
}

engine::Routine ProcessPreLoading::Fill() {
  for (int step = 1; step <= kSteps; ++step) {
    if (engine::Slider* slider = m_LoadingSlider.Get()) slider->SetValue(static_cast<float>(step));
    // The wait also follows the last step, so ten waits pass, about ten seconds, before the title.
    co_await engine::Seconds{1.0f};
  }
  ChangeTo(static_cast<int>(ENUM_PROCESSTYPE::HomeWorld));
  if (engine::GameObject* loading = m_UILoadingTransf.Get()) engine::GameObject::Destroy(loading);
}

}  // namespace avg
