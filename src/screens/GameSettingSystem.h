#pragma once
// The settings screen's logic and values.
#include <functional>
#include <utility>

namespace avg {

class GameSettingSystem {
 public:
  // Called with the new volume ratio (0..1) once it is stored.
  using VolumeChangeHandler = std::function<void(float ratio)>;

  // Each sets the one handler of its event, replacing any earlier one.
  void SetOnChangeBGMVolValueEvent(VolumeChangeHandler handler) { m_onChangeBGMVolValue = std::move(handler); }
  void SetOnChangeEffectVolValueEvent(VolumeChangeHandler handler) { m_onChangeEffectVolValue = std::move(handler); }
  // The handlers the screen calls after storing a music or effect volume
  // (empty when none is set).
  const VolumeChangeHandler& OnChangeBGMVolValueEvent() const { return m_onChangeBGMVolValue; }
  const VolumeChangeHandler& OnChangeEffectVolValueEvent() const { return m_onChangeEffectVolValue; }

 private:
  VolumeChangeHandler m_onChangeBGMVolValue;
  VolumeChangeHandler m_onChangeEffectVolValue;
};

}  // namespace avg
