#pragma once
// A fibre wait of a number of milliseconds of game time, counted from the
// moment the object is made (not from when a fibre starts waiting on it).
#include "src/core/waits/CFiberBase.h"

namespace avg {

class CustomWaitForMileSeconds : public CFiberBase {
 public:
  explicit CustomWaitForMileSeconds(int mileseconds);
  Fiber Wait() override;

  int MileSeconds = 0;
  float StartTime = 0;
};

}  // namespace avg
