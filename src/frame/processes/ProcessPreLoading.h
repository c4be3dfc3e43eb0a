#pragma once
// A loading bar that fills in ten one-second steps, then the title. It is
// never registered with the process manager.
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/frame/processes/ProcessBase.h"

namespace engine {
class GameObject;
class Slider;
}  // namespace engine

namespace avg {

class ProcessPreLoading : public ProcessBase {
 public:
  static constexpr int kSteps = 10;
  int ProcessType() const override;
  // Shows "AVGCanvas/FrontCanvas/UILoading" (from the root of this object's
  // scene object), sets its "Slider" to 1..10 and fills it a step a second;
  // a second after 10 the title comes and the loading object goes.
  void OnEnter(std::any userData) override;
  // The slider's change handler: nothing to do.
  void OnSliderChange(float) {}

  engine::Ref<engine::GameObject> m_UILoadingTransf;
  engine::Ref<engine::Slider> m_LoadingSlider;

 private:
  engine::Routine Fill();
};

}  // namespace avg
