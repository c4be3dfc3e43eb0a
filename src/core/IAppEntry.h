#pragma once
// The application root as the framework engine sees it: two start-up steps,
// each a routine that may resume across frames.
#include "engine/core/Routine.h"

namespace avg {

class IAppEntry {
 public:
  virtual ~IAppEntry() = default;
  virtual engine::Routine OnBeforeInit() = 0;
  virtual engine::Routine OnGameStart() = 0;
};

}  // namespace avg
