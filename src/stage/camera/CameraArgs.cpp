#include "src/stage/camera/CameraArgs.h"

#include <algorithm>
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

void AdvCameraShakeArgs::StepWave(std::int64_t steps) {
  Count = static_cast<std::int32_t>((Count + steps % 120) % 120);
  switch (static_cast<ENUM_ADV_CAMERA_SHAKE_TYPE>(Type)) {
    case ENUM_ADV_CAMERA_SHAKE_TYPE::Normal: Wave = Calc(); break;
    // Only the last of several steps in one frame is seen.
    case ENUM_ADV_CAMERA_SHAKE_TYPE::Random: Wave = engine::Random::Default().Range(-Power, Power); break;
    // Other kinds leave the offset where it stands.
    default: Wave = Now; break;
  }
}

void AdvCameraShakeArgs::Exec() {
  StepWave(1);
  Now = Wave;
}

float AdvCameraShakeArgs::WaveAfter(float add) {
  // No time (or a clock going back) moves nothing; the rest of a step is
  // kept. The small allowance takes a frame of 1/60 s, summed in floats,
  // as one whole step.
  if (add > 0 && std::isfinite(add)) Unstepped += add;
  const float whole = std::floor(Unstepped * kStepsPerSecond + 1e-3f);
  if (whole >= 1) {
    Unstepped = std::max(0.0f, Unstepped - whole / kStepsPerSecond);
    if (!(Unstepped < 1 / kStepsPerSecond)) Unstepped = 0;  // what a huge step leaves is not kept
    // Only the place in the counter's cycle of 120 matters.
    StepWave(whole < 1e9f ? static_cast<std::int64_t>(whole) : 120 + static_cast<std::int64_t>(std::fmod(whole, 120.0f)));
  } else if (static_cast<ENUM_ADV_CAMERA_SHAKE_TYPE>(Type) == ENUM_ADV_CAMERA_SHAKE_TYPE::Normal) {
    Wave = Calc();
  } else if (static_cast<ENUM_ADV_CAMERA_SHAKE_TYPE>(Type) != ENUM_ADV_CAMERA_SHAKE_TYPE::Random) {
    Wave = Now;
  }
  return Wave;
}

float AdvCameraShakeArgs::Exec(float add) {
  if (!TimeArgs.IsEnd()) {
    const float e = TimeArgs.Exec(add);
    Now = e * WaveAfter(add);
    if (TimeArgs.IsEnd() && !Never) Now = 0;
  } else if (Never) {
    const float wave = WaveAfter(add);
    Now = wave * TimeArgs.Exec(1);
  } else {
    Now = 0;
  }
  return Now;
}

}  // namespace avg
