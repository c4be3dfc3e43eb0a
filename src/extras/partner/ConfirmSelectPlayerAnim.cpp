/*
 * Opens and closes a confirm window by scaling its text and two buttons while a black mask behind
 * them changes its alpha. Awake ties the buttons to the window: cancel plays the closing
 * animation, and confirm hands over to the ShowSelectPartnerUI above it. Both animations kill the
 * running tweens on the same targets first, so they can interrupt each other.
 */
#include "src/extras/partner/ConfirmSelectPlayerAnim.h"

#include <initializer_list>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/WidgetTweens.h"
#include "src/extras/partner/ShowSelectPartnerUI.h"

namespace avg {

namespace {

// Takes pointers to the references, so an object that is missing is skipped while the others still
// scale.
void ScaleAll(std::initializer_list<const engine::Ref<engine::GameObject>*> objects, float scale, float duration) {
  for (const auto* ref : objects)
    if (engine::GameObject* o = ref->Get()) {
      // A window closed while still opening turns back from where it is.
      engine::TweenManager::Kill(o);
      engine::Tween::Scale(o, {scale, scale, scale}, duration).SetEase(engine::Ease::Linear);
    }
}

// The button must sit on the object itself, not on a child; without one nothing is wired. The
// listener holds a Ref and checks it at each click, rather than relying on a bare pointer to the
// window.
template <typename Fn>
void OnClickOf(const engine::Ref<engine::GameObject>& obj, engine::Ref<ConfirmSelectPlayerAnim> self, Fn fn) {
  engine::GameObject* o = obj.Get();
  engine::Button* button = o ? o->GetComponent<engine::Button>() : nullptr;
  if (!button) return;
  button->OnClick().AddListener([self, fn] {
    if (ConfirmSelectPlayerAnim* window = self.Get()) fn(*window);
  });
}

}  // namespace

void ConfirmSelectPlayerAnim::LoadFields(const engine::TemplateFields& fields) {
  // The present Speed is passed as the fallback for a template that doesn't set one.
  Speed = fields.Float("Speed", Speed);
  Text = fields.Object("Text");
  Confirm = fields.Object("Confirm");
  Cancel = fields.Object("Cancel");
  BGMasking = fields.ComponentRef<engine::Image>("BGMasking");
}

// After cloning, the references are mapped through the clone map so that the copy animates its own
// widgets and not those of the source.
void ConfirmSelectPlayerAnim::OnCloned(const engine::CloneMap& map) {
  Text = map.Map(Text);
  Confirm = map.Map(Confirm);
  Cancel = map.Map(Cancel);
  BGMasking = map.Map(BGMasking);
}

// Reads Confirm and Cancel, so both must be set, and mapped for a clone, before this runs.
void ConfirmSelectPlayerAnim::Awake() {
  engine::Ref<ConfirmSelectPlayerAnim> self(this);
  OnClickOf(Confirm, self, [](ConfirmSelectPlayerAnim& w) { w.OnConfirm(); });
  OnClickOf(Cancel, self, [](ConfirmSelectPlayerAnim& w) { w.UIWindowAnimBegin(); });
}

// Does not close the window itself; without a ShowSelectPartnerUI among the parents the click has
// no effect.
void ConfirmSelectPlayerAnim::OnConfirm() {
  if (ShowSelectPartnerUI* scene = Owner().GetComponentInParent<ShowSelectPartnerUI>()) scene->MoveMaskOut();
}

void ConfirmSelectPlayerAnim::UIWindowAnim() {
  if (engine::Image* mask = BGMasking.Get()) {
    engine::Ref<engine::GameObject> maskObj(&mask->Owner());
    engine::TweenManager::Kill(mask);
    // The mask's object is switched on when this tween completes, after Speed, not at its start.
    // The callback holds a Ref to the object, as it may be gone by then.
    engine::WidgetTweens::Color(mask, engine::Color(0, 0, 0, kMaskAlpha), Speed)
        .SetEase(engine::Ease::Linear)
        .OnComplete([maskObj] {
          if (engine::GameObject* o = maskObj.Get()) o->SetActive(true);
        });
  }
  ScaleAll({&Text, &Confirm, &Cancel}, kOpenScale, Speed);
}

void ConfirmSelectPlayerAnim::UIWindowAnimBegin() {
  if (engine::Image* mask = BGMasking.Get()) {
    engine::TweenManager::Kill(mask);
    engine::WidgetTweens::Color(mask, engine::Color(0, 0, 0, 0), Speed).SetEase(engine::Ease::Linear);
    // Switched off at once, without waiting for the fade, whereas the text and buttons take the
    // full Speed to shrink to 0.
    mask->Owner().SetActive(false);
  }
  ScaleAll({&Text, &Confirm, &Cancel}, 0, Speed);
}

}  // namespace avg
