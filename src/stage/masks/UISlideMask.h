#pragma once
// The component on a slide mask's root: the slide tweens move the root by
// its anchored position and lay out its image (SlideMask, a child with a
// raw image). Masks are pooled (pool SlideMask).
#include "engine/canvas/RawImage.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace avg {

class UISlideMask : public engine::Component {
 public:
  // Each new mask (made or copied) becomes the Instance.
  UISlideMask();
  UISlideMask(const UISlideMask& other);

  // The most recently created mask; empty once it is gone or the run ended.
  static UISlideMask* Instance();

  // Local scale (1, 1, 1) and local position (0, 0, 0) of the root.
  void Reset();

  // A pooled object without the mask's shape (a bare template) gets it: a
  // centred rectangle with this component and a child "Image" with an opaque black
  // raw image, which the slide tweens size and place. Logged once per run.
  static UISlideMask* EnsureShape(engine::GameObject* obj);

  void OnCloned(const engine::CloneMap& map) override { SlideMask = map.Map(SlideMask); }

  // The mask's image.
  engine::Ref<engine::RawImage> SlideMask;
};

}  // namespace avg
