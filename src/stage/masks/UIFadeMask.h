#pragma once
// The component on a fade mask: a full-stage rectangle laid over one layer
// of the stage, whose child "Image" carries the raw image the fade tweens
// colour and fade. Masks are pooled (pool FadeMask); Reset puts a used one
// back to neutral before it returns to the pool.
#include <cstdint>
#include <string_view>

#include "engine/canvas/RawImage.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace avg {

class UIFadeMask : public engine::Component {
 public:
  // Each new mask (made or copied) becomes the Instance.
  UIFadeMask();
  UIFadeMask(const UIFadeMask& other);

  // The most recently created mask; empty once it is gone or the run ended.
  static UIFadeMask* Instance();

  // Local scale (1, 1, 1), local position (0, 0, 0); the child "Image"'s raw
  // image white with its alpha kept.
  void Reset();

  // A pooled object without the mask's shape (a bare template) gets it: a
  // centred rectangle with this component and a child "Image" filling it
  // with an opaque black raw image. Logged once per run. Returns the component.
  static UIFadeMask* EnsureShape(engine::GameObject* obj);
  // The colour a fade goes to: the colour text's (#RRGGBB, #RRGGBBAA), or
  // the picture's own when the text is empty or no colour. A bad text comes
  // from a script or a save, so it is logged, never thrown.
  static engine::Color FadeColour(const engine::RawImage& image, std::string_view colorstr);
  // The raw image of the child "Image"; null when there is none.
  static engine::RawImage* ImageOf(engine::GameObject* obj);

  void OnCloned(const engine::CloneMap& map) override { FadeMask = map.Map(FadeMask); }

  std::int32_t Index = 0;
  // The mask's raw image (the child "Image" once the mask is shaped).
  engine::Ref<engine::RawImage> FadeMask;
};

}  // namespace avg
