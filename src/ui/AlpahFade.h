#pragma once
// Fades a canvas group or, failing that, a raw image from StartAlpha to
// EndAlpha over FadeTime and then calls EndCallback. Templates carry it and
// call SetToStart or ShowNow through wired events.
#include <functional>

#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/ui/anim/AnimEvent.h"

namespace engine {
class CanvasGroup;
class RawImage;
}  // namespace engine

namespace avg {

class AlpahFade : public engine::Component, public engine::TemplateLoadable {
 public:
  using OnEnd = std::function<void()>;

  float StartAlpha = 0;
  float EndAlpha = 1;
  float FadeTime = 0.5f;
  OnEnd EndCallback;
  // Wired calls of the template, run after EndCallback.
  AnimEvent OnFadeEnd;
  engine::Ref<engine::RawImage> Img;
  engine::Ref<engine::CanvasGroup> Group;

  // Sets the start alpha and fades to the end alpha.
  void SetToStart();
  // The final look at once: the group at StartAlpha, or the image opaque.
  void ShowNow();

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Start() override;

 private:
  engine::CanvasGroup* FindGroup();
  engine::RawImage* FindImage();
  void Ended();
};

}  // namespace avg
