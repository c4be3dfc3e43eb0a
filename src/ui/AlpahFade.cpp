/*
 * Fades one target, a canvas group if there is one and otherwise a raw image, and reports the end
 * of the fade. The target comes from the template fields, is remapped for clones, and is looked up
 * on the owner when still unset. The tween's completion leads to Ended, which runs the code
 * callback and then the wired events.
 */
#include "src/ui/AlpahFade.h"

#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/tween/WidgetTweens.h"

namespace avg {

void AlpahFade::LoadFields(const engine::TemplateFields& f) {
  StartAlpha = f.Float("StartAlpha", StartAlpha);
  EndAlpha = f.Float("EndAlpha", EndAlpha);
  FadeTime = f.Float("FadeTime", FadeTime);
  OnFadeEnd.Load(f, "EndCallback");
  if (auto* img = f.ComponentRef<engine::RawImage>("Img")) Img = img;
  if (auto* group = f.ComponentRef<engine::CanvasGroup>("Group")) Group = group;
}

// Without the remap a clone would go on fading the parts of the object it was copied from.
void AlpahFade::OnCloned(const engine::CloneMap& map) {
  Img = map.Map(Img);
  Group = map.Map(Group);
  OnFadeEnd.Remap(map);
}

void AlpahFade::Start() {
  if (!Img) Img = Owner().GetComponent<engine::RawImage>();
  if (!Group) Group = Owner().GetComponent<engine::CanvasGroup>();
}

// Looks the group up again when Start has not filled it, so a fade called before Start still finds
// its target.
engine::CanvasGroup* AlpahFade::FindGroup() {
  if (!Group) Group = Owner().GetComponent<engine::CanvasGroup>();
  return Group.Get();
}

engine::RawImage* AlpahFade::FindImage() {
  if (!Img) Img = Owner().GetComponent<engine::RawImage>();
  return Img.Get();
}

void AlpahFade::Ended() {
  if (EndCallback) {
    // Calls a copy, so a callback that assigns a new EndCallback does not destroy the function
    // that is running.
    OnEnd fn = EndCallback;
    fn();
  }
  OnFadeEnd.Invoke();
}

// With neither a group nor an image no tween starts, so Ended is not called.
void AlpahFade::SetToStart() {
  // The tween can outlive this component; the checked reference turns a late completion into
  // nothing.
  engine::Ref<AlpahFade> self(this);
  auto done = [self] {
    if (AlpahFade* a = self.Get()) a->Ended();
  };
  if (engine::CanvasGroup* group = FindGroup()) {
    group->SetAlpha(StartAlpha);
    engine::WidgetTweens::Fade(group, EndAlpha, FadeTime).OnComplete(done);
    return;
  }
  if (engine::RawImage* img = FindImage()) {
    img->SetColor(engine::Color{1, 1, 1, StartAlpha});
    engine::WidgetTweens::Fade(img, EndAlpha, FadeTime).OnComplete(done);
  }
}

void AlpahFade::ShowNow() {
  if (engine::CanvasGroup* group = FindGroup()) {
    group->SetAlpha(StartAlpha);
    return;
  }
  if (engine::RawImage* img = FindImage()) {
    engine::Color c = img->GetColor();
    c.a = 1;
    img->SetColor(c);
  }
}

}  // namespace avg
