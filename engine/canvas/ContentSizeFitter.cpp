/*
 * Resizes an object's rect to the preferred size of its enabled grid layout or, failing that, of
 * its text, one axis at a time; an unconstrained axis keeps its size.
 */
#include "engine/canvas/ContentSizeFitter.h"

#include "engine/canvas/GridLayoutGroup.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"

namespace engine {

void ContentSizeFitter::FitNow() {
  if (!OwnerPtr()) return;
  GameObject& o = Owner();
  if (horizontal_ == FitMode::Unconstrained && vertical_ == FitMode::Unconstrained) return;
  Vec2 size = o.RectSize();
  // A disabled grid does not count, so the object's text is measured in its place.
  if (auto* grid = o.GetComponent<GridLayoutGroup>(); grid && grid->Enabled()) {
    Vec2 p = grid->PreferredSize();
    if (horizontal_ == FitMode::PreferredSize) size.x = p.x;
    if (vertical_ == FitMode::PreferredSize) size.y = p.y;
  } else if (auto* text = o.GetComponent<Text>()) {
    if (horizontal_ == FitMode::PreferredSize) {
      size.x = text->PreferredWidth();
      o.SetRectSize(size);  // the height wraps at the new width
    }
    if (vertical_ == FitMode::PreferredSize) size.y = text->PreferredHeight();
  } else {
    return;
  }
  o.SetRectSize(size);
}

void ContentSizeFitter::LateUpdate() { FitNow(); }

}  // namespace engine
