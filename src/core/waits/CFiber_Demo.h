#pragma once
// The sample of the fibre scheduler: before its first frame it starts one
// fibre that waits a second through the engine, then 3000 ms through a
// fibre wait, logging as it goes.
#include "engine/core/Component.h"
#include "src/core/waits/Fiber.h"

namespace avg {

class CFiber_Demo : public engine::Component {
 public:
  void Start() override;
  static Fiber TestCo();
};

}  // namespace avg
