/*
 * Makes sure at Awake that the owner carries both press relays and keeps references to them. The
 * move relay is made by name and may be unavailable, which leaves its reference null and logs a
 * warning.
 */
#include "src/ui/UIMaskEvent.h"

#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/ui/widgets/PointerWidgets.h"

namespace avg {

namespace {

constexpr std::string_view kMovePress = "MovePressEventTrigger";

}  // namespace

void UIMaskEvent::Awake() {
  engine::GameObject& owner = Owner();
  RepeatPressEventTrigger* repeat = owner.GetComponent<RepeatPressEventTrigger>();
  if (!repeat) repeat = owner.AddComponent<RepeatPressEventTrigger>();
  RepeatPress = repeat;
  if (repeat) {
    // The callback holds a reference, not this, so a press after the component is gone does
    // nothing.
    engine::Ref<UIMaskEvent> self(this);
    repeat->onLongPress = [self] {
      if (UIMaskEvent* mask = self.Get()) mask->OnLongPress();
    };
    repeat->SetEnabled(false);
  }
  engine::Component* move = owner.GetComponentByName(kMovePress);
  if (!move) move = owner.AddComponentByName(kMovePress);
  if (!move) Log::Warning("[UIMaskEvent] {0} has no {1}: its release opens nothing", owner.Name(), kMovePress);
  MovePress = move;
}

}  // namespace avg
