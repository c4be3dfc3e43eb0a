/*
 * Gives a pooled object the parts a fade needs, chooses the fade's target colour and returns a
 * used mask to neutral. EnsureShape may run on every object the pool gives: it adds just what is
 * absent and leaves a complete mask as it is. Both constructors record the new mask as the latest
 * one.
 */
#include "src/stage/masks/UIFadeMask.h"

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/stage/masks/PooledMask.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

template class MaskRunState<UIFadeMask>;

UIFadeMask::UIFadeMask() { MaskRunState<UIFadeMask>::SetLatest(this); }
// The copied FadeMask still points to the source's image; OnCloned then maps it to the clone's
// own.
UIFadeMask::UIFadeMask(const UIFadeMask& other) : engine::Component(other), Index(other.Index), FadeMask(other.FadeMask) {
  MaskRunState<UIFadeMask>::SetLatest(this);
}

UIFadeMask* UIFadeMask::Instance() { return MaskRunState<UIFadeMask>::Latest(); }

void UIFadeMask::Reset() {
  engine::GameObject& obj = Owner();
  obj.SetLocalScale({1, 1, 1});
  obj.SetLocalPosition({0, 0, 0});
  if (engine::RawImage* image = ImageOf(&obj)) {
    engine::Color c = image->GetColor();
    // White removes the last fade's tint, while the kept alpha avoids a sudden change in how much
    // the mask covers.
    image->SetColor(engine::Color(1, 1, 1, c.a));
  }
}

engine::Color UIFadeMask::FadeColour(const engine::RawImage& image, std::string_view colorstr) {
  // Empty text is a normal request for the present colour, so it returns before the parse and logs
  // nothing.
  if (colorstr.empty()) return image.GetColor();
  if (std::optional<engine::Color> c = AVGUtils::tryHex2color(colorstr, 1)) return *c;
  Log::Plain::Error(engine::Format("Fade mask: \"{0}\" is no colour (#RRGGBB); the mask keeps its own", colorstr));
  return image.GetColor();
}

engine::RawImage* UIFadeMask::ImageOf(engine::GameObject* obj) { return MaskImageOf(obj); }

UIFadeMask* UIFadeMask::EnsureShape(engine::GameObject* obj) {
  if (!obj) return nullptr;
  UIFadeMask* mask = obj->GetComponent<UIFadeMask>();
  engine::RawImage* image = ImageOf(obj);
  if (mask && image) {
    // A reference that is already set is left alone, even if it names another image.
    if (!mask->FadeMask) mask->FadeMask = engine::Ref<engine::RawImage>(image);
    return mask;
  }
  if (MaskRunState<UIFadeMask>::FirstNotice())
    Log::Plain::Info("Fade masks: the pool's template has no mask shape; masks get a plain black \"Image\"");
  CentreMaskRect(*obj);
  if (!mask) mask = obj->AddComponent<UIFadeMask>();
  if (!image) image = AddPlainMaskImage(*obj, MaskImageLayout::FillsMask);
  mask->FadeMask = engine::Ref<engine::RawImage>(image);
  return mask;
}

}  // namespace avg
