#pragma once
// A framework module the engine initialises at start-up, one after another.
#include "engine/core/Routine.h"

namespace avg {

class IModuleInitable {
 public:
  virtual ~IModuleInitable() = default;
  virtual engine::Routine Init() = 0;
  virtual double InitProgress() const = 0;
};

}  // namespace avg
