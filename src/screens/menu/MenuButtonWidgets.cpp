/*
 * Drives a self-turning menu button and a press relay that opens the menu. The turning button has
 * two states, held in StartRotate: while it is true, Update advances the angle each frame.
 * StopRotate and StartsRotate switch that state together with the sprite and the companion ring
 * animation.
 */
#include "src/screens/menu/MenuButtonWidgets.h"

#include "engine/canvas/EventData.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Messages.h"
#include "engine/core/Runtime.h"
#include "src/core/GameRegistry.h"
#include "src/screens/menu/MenuUIButtonAnim.h"
#include "src/screens/menu/UIMenu.h"
#include "src/ui/UIComponent.h"

namespace avg {

void MovePressEventTrigger::OnPointerDown(engine::PointerEventData& data) {
  isPointDown = true;
  startPos = {data.position.x, data.position.y, 0};
}

void MovePressEventTrigger::OnPointerUp(engine::PointerEventData& data) {
  isPointDown = false;
  endPos = {data.position.x, data.position.y, 0};
  // Neither isPointDown nor the distance from startPos to endPos is consulted, so a release after
  // a drag opens the menu just as a tap does.
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UIMenu>();
}

void MenuUIButtonRotate::LoadFields(const engine::TemplateFields& fields) {
  Speed = fields.Float("Speed", 30);
  StartRotate = fields.Bool("StartRotate", true);
  spriteBlack = fields.GetSprite("spriteBlack");
  spriteWhite = fields.GetSprite("spriteWhite");
  image = engine::Ref<engine::Image>(fields.ComponentRef<engine::Image>("image"));
  buttonAnim = engine::Ref<MenuUIButtonAnim>(fields.ComponentRef<MenuUIButtonAnim>("buttonAnim"));
}

void MenuUIButtonRotate::OnCloned(const engine::CloneMap& map) {
  // The references are passed through the clone map so that a copy works with its own image and
  // ring animation, not with those of its source.
  image = map.Map(image);
  buttonAnim = map.Map(buttonAnim);
}

void MenuUIButtonRotate::RegisterMessages() {
  // The static initialiser runs once, so repeated calls register nothing twice; the comma
  // expression ends in true to give the flag its value.
  static const bool registered =
      (engine::Messages::Register<MenuUIButtonRotate>("StopRotate", &MenuUIButtonRotate::StopRotate),
       engine::Messages::Register<MenuUIButtonRotate>("StartsRotate", &MenuUIButtonRotate::StartsRotate), true);
  (void)registered;
}

// The parent is taken once, so StopRotate raises the object that was the parent at Start, even
// after a later reparenting.
void MenuUIButtonRotate::Start() { InParents = engine::Ref<engine::GameObject>(Owner().Parent()); }

void MenuUIButtonRotate::Update() {
  if (!StartRotate) return;
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return;
  engine::Vec3 e = Owner().LocalEuler();
  // Scaling by the frame time keeps the speed independent of the frame rate: at 30 degrees a
  // second, a 0.02 s frame adds 0.6 degrees.
  e.z += Speed * rt->DeltaTime();
  Owner().SetLocalEuler(e);
}

void MenuUIButtonRotate::Show(const std::shared_ptr<engine::Sprite>& sprite) {
  if (engine::Image* img = image.Get()) {
    img->SetSprite(sprite);
    img->SetNativeSize();
  }
}

void MenuUIButtonRotate::StopRotate() {
  if (engine::GameObject* parent = InParents.Get()) parent->SetAsLastSibling();
  Show(spriteWhite);
  Owner().SetLocalEuler({0, 0, 0});
  StartRotate = false;
  if (MenuUIButtonAnim* anim = buttonAnim.Get()) {
    // EndAnim leaves this object inactive, so it has to be woken before its rings start.
    anim->Owner().SetActive(true);
    anim->StartAnim();
  }
}

void MenuUIButtonRotate::StartsRotate() {
  Show(spriteBlack);
  StartRotate = true;
  if (MenuUIButtonAnim* anim = buttonAnim.Get()) anim->EndAnim();
}

}  // namespace avg
