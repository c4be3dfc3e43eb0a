#pragma once
// Makes its object trail a target: one move tween over 2 seconds, kept after
// it completes, whose end is moved to the target's new position (starting
// again from where the object is) whenever the target moves.
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace avg {

class Follow : public engine::Component {
 public:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  engine::Ref<engine::GameObject> target;

 private:
  engine::Vec3 targetLastPos;
  std::optional<engine::Tween> tween;
};

}  // namespace avg
