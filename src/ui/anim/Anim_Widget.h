#pragma once
// Two events a window script or a template can fire: FadeIn and FadeOut.
#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "src/ui/anim/AnimEvent.h"

namespace avg {

class Anim_Widget : public engine::Component, public engine::TemplateLoadable {
 public:
  AnimEvent OnFadeIn;
  AnimEvent OnFadeOut;

  void FadeIn() { OnFadeIn.Invoke(); }
  void FadeOut() { OnFadeOut.Invoke(); }

  void LoadFields(const engine::TemplateFields& f) override {
    OnFadeIn.Load(f, "OnFadeIn");
    OnFadeOut.Load(f, "OnFadeOut");
  }
  void OnCloned(const engine::CloneMap& map) override {
    OnFadeIn.Remap(map);
    OnFadeOut.Remap(map);
  }
};

}  // namespace avg
