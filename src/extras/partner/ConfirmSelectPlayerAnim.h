#pragma once
// The partner-selection scene's confirm window: the backdrop darkens and the
// question with its two buttons grows in; closing reverses both.
//
// Template fields: "Speed" (seconds), "Text", "Confirm", "Cancel" (objects),
// "BGMasking" (the backdrop Image). A click on the Confirm object's Button
// starts the leaving sweep of the ShowSelectPartnerUI above the window; a
// click on the Cancel object's Button closes the window.
#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace avg {

class ConfirmSelectPlayerAnim : public engine::Component, public engine::TemplateLoadable {
 public:
  static constexpr float kMaskAlpha = 160.0f / 255.0f;
  static constexpr float kOpenScale = 2.0f;

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Awake() override;

  void UIWindowAnim();
  void UIWindowAnimBegin();

  float Speed = 0.3f;
  engine::Ref<engine::GameObject> Text, Confirm, Cancel;
  engine::Ref<engine::Image> BGMasking;

 private:
  void OnConfirm();
};

}  // namespace avg
