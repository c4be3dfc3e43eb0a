#pragma once
// A bobbing control of the partner-selection scene: each time it is enabled
// it moves right by Movedistance, back, and right again, one step of Speed
// seconds after the other; disabled, it stops and returns to where it was
// at start.
//
// Template fields: "Movedistance", "Speed".
#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace avg {

class SelectPlayerButtonUI : public engine::Component, public engine::TemplateLoadable {
 public:
  void LoadFields(const engine::TemplateFields& fields) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  float Movedistance = 15;
  engine::Vec3 StartPos{};
  float Speed = 0.5f;

 private:
  // One step; `left` more after it.
  void Step(float by, int left);
  bool m_started = false;
};

}  // namespace avg
