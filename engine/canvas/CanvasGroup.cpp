/*
 * Combines the settings of the enabled groups at and above an object. ForGroups walks from the
 * object towards the root, and each static query folds one setting over the groups it visits,
 * starting from 1 or true, which is also the answer when there are no groups.
 */
#include "engine/canvas/CanvasGroup.h"

#include "engine/canvas/Selectable.h"

namespace engine {

void CanvasGroup::SetInteractable(bool on) {
  if (interactable_ == on) return;
  interactable_ = on;
  if (!OwnerPtr()) return;
  for (Selectable* s : Owner().GetComponentsInChildren<Selectable>()) s->RefreshState();
}

namespace {
template <typename Fn>
void ForGroups(const GameObject& object, Fn&& fn) {
  for (const GameObject* o = &object; o; o = o->Parent()) {
    bool stop = false;
    for (auto& c : o->Components()) {
      auto* g = dynamic_cast<CanvasGroup*>(c.get());
      if (!g || !g->Enabled()) continue;
      fn(*g);
      stop = stop || g->IgnoreParentGroups();
    }
    // Tested only after all of this object's components, so another group beside the one that
    // ignores its parents still counts.
    if (stop) return;
  }
}
}  // namespace

float CanvasGroup::GroupAlpha(const GameObject& object) {
  float a = 1;
  ForGroups(object, [&](const CanvasGroup& g) { a *= g.Alpha(); });
  return a;
}

bool CanvasGroup::GroupsInteractable(const GameObject& object) {
  bool ok = true;
  ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.Interactable(); });
  return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object) {
  bool ok = true;
  ForGroups(object, [&](const CanvasGroup& g) { ok = ok && g.BlocksRaycasts(); });
  return ok;
}

}  // namespace engine
