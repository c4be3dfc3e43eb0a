/*
 * Computes an eased value in two steps: elapsed time becomes a rate from 0 to 1, and the rate
 * becomes a point between start and end. Both steps keep no state.
 */
#include "src/stage/camera/CameraTimeSystem.h"

#include <cmath>

namespace avg {

namespace {

constexpr float kPi = 3.1415927f;
constexpr float kHalfPi = 1.5707964f;

// A straight run with an arc of height `jump` at half way.
float Straight(float start, float end, float rate, float jump) {
  if (rate >= 1) return end;
  if (rate <= 0) return start;
  return end * rate + start * (1 - rate) + jump * std::sin(rate * kPi);
}

}  // namespace

float CameraTimeArgs::Exec(float add) {
  AddFrame(add);
  return CameraTimeSystem::SML_Calc(*this);
}

float CameraTimeSystem::SML_Calc(int type, float start, float end, float frameNow, float frameEnd, float jump) {
  // Testing the end first makes a run of zero length give its end value at once.
  if (frameNow >= frameEnd) return end;
  if (frameNow <= 0) return start;
  return SML_CalcRate(type, start, end, SML_CalcRate(type, frameNow, frameEnd), jump);
}

float CameraTimeSystem::SML_CalcRate(int type, float frameNow, float frameEnd) {
  if (frameNow >= frameEnd) return 1;
  if (frameNow <= 0) return 0;
  // The checks above leave frameEnd greater than 0, so the division is defined.
  const float x = frameNow / frameEnd;
  switch (static_cast<ENUM_CAMERATIME_ACCTYPE>(type)) {
    case ENUM_CAMERATIME_ACCTYPE::Normal: return x;
    // At x = 0.5 Reduce gives about 0.29 and Accele about 0.71, so Reduce starts slowly and Accele
    // quickly.
    case ENUM_CAMERATIME_ACCTYPE::Reduce: return 1 - std::sin(x * kHalfPi + kHalfPi);
    case ENUM_CAMERATIME_ACCTYPE::Accele: return std::sin(x * kHalfPi);
    case ENUM_CAMERATIME_ACCTYPE::Ac_Reduce:
      return x <= 0.5f ? (1 - std::sin(x * kPi + kHalfPi)) * 0.5f : std::sin((x - 0.5f) * kPi) * 0.5f + 0.5f;
    case ENUM_CAMERATIME_ACCTYPE::Re_Accele:
      return x <= 0.5f ? std::sin(x * kPi) * 0.5f : (1 - std::sin((x - 0.5f) * kPi + kHalfPi)) * 0.5f + 0.5f;
  }
  return 0;
}

float CameraTimeSystem::SML_CalcRate(int type, float start, float end, float rate, float jump) {
  if (type == static_cast<int>(ENUM_CAMERATIME_ACCTYPE::Ac_Reduce) ||
      type == static_cast<int>(ENUM_CAMERATIME_ACCTYPE::Re_Accele)) {
    // Two straight halves through a midpoint raised by the jump.
    const float mid = (start + end) * 0.5f + jump;
    if (rate <= 0.5f) return Straight(start, mid, rate * 2, 0);
    return Straight(mid, end, (rate - 0.5f) * 2, 0);
  }
  return Straight(start, end, rate, jump);
}

}  // namespace avg
