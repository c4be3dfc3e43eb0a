#pragma once
// The full-screen button over the boot scene's logos: a click ends the
// current logo, so the next frame shows the next one (or ends the sequence).
//
// Template field: "logoScript" (component reference to the OpeningLogo).
#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace avg {

class OpeningLogo;

class OpeningMask : public engine::Component, public engine::TemplateLoadable {
 public:
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  // Takes the button on its own object and listens to its clicks.
  void Awake() override;

  void OnMaskClick();

  engine::Ref<OpeningLogo> logoScript;
  engine::Ref<engine::Button> m_MaskBtn;
};

}  // namespace avg
