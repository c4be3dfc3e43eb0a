#pragma once
// Equips its object with the press relays a full-screen mask needs: the
// move-press relay (a release opens the in-game menu) and a repeat-press
// relay that stays switched off. Both are added only when missing.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace avg {

class RepeatPressEventTrigger;

class UIMaskEvent : public engine::Component {
 public:
  void Awake() override;
  void OnLongPress() {}

  engine::Ref<RepeatPressEventTrigger> RepeatPress;
  // The move-press relay lives with the in-game menu's screens; it is
  // reached by its class name.
  engine::Ref<engine::Component> MovePress;
};

}  // namespace avg
