#include "src/stage/camera/CameraArgs.h"

#include <cmath>

#include "engine/platform/Random.h"

namespace avg {

float AdvCameraShakeArgs::Calc() const {
  if (Gear <= 0) return 0;
  const int r = Count % Gear;
  const float x = std::fabs(static_cast<float>(r - Gear / 2) * 2.0f / static_cast<float>(Gear));
  const float c = std::cos(x * 180.0f * 0.1f);
  return (c - 1) * -0.5f * (2 * Power) - Power;
}

void AdvCameraShakeArgs::Exec() {
  Count = (Count + 1) % 120;
  switch (static_cast<ENUM_ADV_CAMERA_SHAKE_TYPE>(Type)) {
    case ENUM_ADV_CAMERA_SHAKE_TYPE::Normal: Now = Calc(); break;
    case ENUM_ADV_CAMERA_SHAKE_TYPE::Random: Now = engine::Random::Default().Range(-Power, Power); break;
    default: break;
  }
}

float AdvCameraShakeArgs::Exec(float add) {
  if (!TimeArgs.IsEnd()) {
    const float e = TimeArgs.Exec(add);
    Exec();
    Now = e * Now;
    if (TimeArgs.IsEnd() && !Never) Now = 0;
  } else if (Never) {
    Exec();
    Now = Now * TimeArgs.Exec(1);
  } else {
    Now = 0;
  }
  return Now;
}

}  // namespace avg
