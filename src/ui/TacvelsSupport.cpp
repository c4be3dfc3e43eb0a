/*
 * Filters touches for the gesture system: a touch is refused when a raycast at its position hits
 * an object without the pass tag.
 */
#include "src/ui/TacvelsSupport.h"

#include <vector>

#include "engine/canvas/EventData.h"
#include "engine/canvas/EventSystem.h"
#include "engine/core/GameObject.h"
#include "engine/input/Gestures.h"

namespace avg {

void TacvelsSupport::Start() {
  engine::Ref<TacvelsSupport> self(this);
  engine::Gestures::SetGlobalTouchFilter([self](int finger, engine::Vec2 position) {
    TacvelsSupport* s = self.Get();
    // With this component gone the filter lets every touch through, so gestures keep working.
    return s ? s->ShouldProcessTouch(finger, position) : true;
  });
}

bool TacvelsSupport::ShouldProcessTouch(int, engine::Vec2 position) { return !IsPointerOverUIObject(position); }

bool TacvelsSupport::IsPointerOverUIObject(engine::Vec2 position) {
  std::vector<engine::RaycastResult> hits = engine::EventSystem::RaycastAll(position);
  if (hits.empty()) return false;
  for (tmp = 0; tmp < static_cast<int>(hits.size()); ++tmp) {
    const engine::GameObject* o = hits[static_cast<std::size_t>(tmp)].gameObject.Get();
    // One untagged hit is enough, even beneath a tagged element.
    if (o && o->Tag() != "TacvelPass") return true;
  }
  return false;
}

}  // namespace avg
