#pragma once
// Counts the number shown in a text up or down to a new value over
// Duration, one step every deltaTime (a forty-fifth of a second) and at
// most one step a frame, written with DecimalsCount decimals. A new value
// equal to the one shown has nothing to count: it is written once and the
// counter stops.
#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine { class Text; }

namespace avg {

class Anim_TextNumber : public engine::Component, public engine::TemplateLoadable {
 public:
  engine::Ref<engine::Text> text;
  int DecimalsCount = 0;
  float Duration = 1;
  bool bPlay = false;
  double curNumber = 0;
  double newNumber = 0;
  double intervalNumber = 0;
  float deltaTime = 1.0f / 45.0f;
  float curTime = 0;

  void PlayNumberAnim(float target);

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Update() override;

 private:
  void Write();
};

}  // namespace avg
