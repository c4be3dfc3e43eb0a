/*
 * Prepares and resets the component on a slide mask, and records each new one as the latest. The
 * image reference decides whether a mask counts as shaped.
 */
#include "src/stage/masks/UISlideMask.h"

#include "src/core/Log.h"
#include "src/stage/masks/PooledMask.h"

namespace avg {

template class MaskRunState<UISlideMask>;

UISlideMask::UISlideMask() { MaskRunState<UISlideMask>::SetLatest(this); }
UISlideMask::UISlideMask(const UISlideMask& other) : engine::Component(other), SlideMask(other.SlideMask) {
  MaskRunState<UISlideMask>::SetLatest(this);
}

UISlideMask* UISlideMask::Instance() { return MaskRunState<UISlideMask>::Latest(); }

// The image's colour, size and place are left as the last slide set them.
void UISlideMask::Reset() {
  Owner().SetLocalScale({1, 1, 1});
  Owner().SetLocalPosition({0, 0, 0});
}

UISlideMask* UISlideMask::EnsureShape(engine::GameObject* obj) {
  if (!obj) return nullptr;
  UISlideMask* mask = obj->GetComponent<UISlideMask>();
  // A set reference is enough here; the child's name is not checked.
  if (mask && mask->SlideMask) return mask;
  if (!mask) mask = obj->AddComponent<UISlideMask>();
  // An "Image" child that already has a raw image is just linked, without a notice or a new
  // layout.
  engine::RawImage* image = MaskImageOf(obj);
  if (!image) {
    if (MaskRunState<UISlideMask>::FirstNotice())
      Log::Plain::Info("Slide masks: the pool's template has no mask shape; masks get a plain black \"Image\"");
    CentreMaskRect(*obj);
    image = AddPlainMaskImage(*obj, MaskImageLayout::Centred);
  }
  mask->SlideMask = engine::Ref<engine::RawImage>(image);
  return mask;
}

}  // namespace avg
