#pragma once
// Two expanding, fading rings behind a menu button: each image grows to
// 1.5 times its size and fades out over 1.8 s, again and again from where it
// began, the second 0.8 s after the first. StartAnim when the button stops
// turning, EndAnim when it starts turning again.
#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Image;
}

namespace avg {

class MenuUIButtonAnim : public engine::Component, public engine::TemplateLoadable {
 public:
  static constexpr float kRingTime = 1.8f;
  static constexpr float kRingDelay = 0.8f;
  static constexpr float kRingScale = 1.5f;

  void StartAnim();
  // Stops both rings, sets them back to opaque white at scale one and hides
  // this component's object.
  void EndAnim();

  // Template fields: "image" and "image1" (references to Image components).
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;

  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> image1;

 private:
  engine::Routine Rings();
  void StopRings();
};

}  // namespace avg
