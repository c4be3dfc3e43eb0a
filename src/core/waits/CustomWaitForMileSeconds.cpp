/*
 * Holds a fibre back, one check per scheduler pass, until game time reaches the object's creation
 * time plus its milliseconds.
 */
#include "src/core/waits/CustomWaitForMileSeconds.h"

#include "engine/core/Runtime.h"

namespace avg {
namespace {

float GameTime() {
  engine::Runtime* runtime = engine::Runtime::Current();
  return runtime ? static_cast<float>(runtime->Time()) : 0.0f;
}

}  // namespace

CustomWaitForMileSeconds::CustomWaitForMileSeconds(int mileseconds) : MileSeconds(mileseconds), StartTime(GameTime()) {}

Fiber CustomWaitForMileSeconds::Wait() {
  // Created at 2.0 with 1500, the wait ends at 3.5.
  const float end = StartTime + static_cast<float>(MileSeconds) / 1000.0f;
  while (GameTime() < end) co_yield nullptr;
}

}  // namespace avg
