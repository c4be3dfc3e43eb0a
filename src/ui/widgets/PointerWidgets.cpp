/*
 * Swaps the sprite of an image by its name in an atlas, finds or adds an object's pointer
 * listener, and times the repeats of a held press. A press sets isPointDown and refills m_Delay;
 * Update first counts that delay down, then calls onLongPress at intervals until the pointer is
 * released or leaves.
 */
#include "src/ui/widgets/PointerWidgets.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/core/Runtime.h"

namespace avg {

void SpriteChange::LoadFields(const engine::TemplateFields& fields) {
  atlas = engine::Ref<engine::SpriteAtlasComponent>(fields.ComponentRef<engine::SpriteAtlasComponent>("atlas"));
}

void SpriteChange::OnCloned(const engine::CloneMap& map) { atlas = map.Map(atlas); }

void SpriteChange::Awake() { img = engine::Ref<engine::Image>(Owner().GetComponent<engine::Image>()); }

void SpriteChange::ChangeSprite(std::string_view spriteName) {
  engine::Image* image = img.Get();
  if (!image || !atlas.Get()) return;
  if (std::shared_ptr<engine::Sprite> sprite = atlas.Get()->GetSprite(spriteName)) image->SetSprite(sprite);
}

std::shared_ptr<engine::Sprite> SpriteChange::GetSprite(std::string_view spritename) const {
  engine::SpriteAtlasComponent* a = atlas.Get();
  return a ? a->GetSprite(spritename) : nullptr;
}

engine::Rect SpriteChange::GetSpriteRect(std::string_view spritename) const {
  engine::SpriteAtlasComponent* a = atlas.Get();
  // Asks Find first, so an unknown name gives an empty rect.
  return a && a->Find(spritename) ? a->SpriteRect(spritename) : engine::Rect{};
}

EventTriggerListener* EventTriggerListener::Get(engine::GameObject& go) {
  if (auto* found = go.GetComponent<EventTriggerListener>()) return found;
  return go.AddComponent<EventTriggerListener>();
}

void RepeatPressEventTrigger::LoadFields(const engine::TemplateFields& fields) {
  interval = fields.Float("interval", 1);
  delay = fields.Float("delay", 0);
}

void RepeatPressEventTrigger::OnPointerDown(engine::PointerEventData&) {
  m_Delay = delay;
  isPointDown = true;
}

void RepeatPressEventTrigger::OnPointerUp(engine::PointerEventData&) {
  m_Delay = delay;
  isPointDown = false;
}

// Leaving the control ends the hold; coming back needs a new OnPointerDown.
void RepeatPressEventTrigger::OnPointerExit(engine::PointerEventData&) {
  m_Delay = delay;
  isPointDown = false;
}

void RepeatPressEventTrigger::Update() {
  if (!isPointDown) return;
  engine::Runtime* rt = engine::Runtime::Current();
  if (!rt) return;
  m_Delay -= rt->DeltaTime();
  if (m_Delay > 0) return;
  const float now = static_cast<float>(rt->Time());
  // lastInvokeTime outlives the press. With interval 1 and delay 0.5, after a call at 10.0 a new
  // press at 10.2 uses up its delay at 10.7, yet the next call waits until the clock passes 11.0.
  if (now - lastInvokeTime > interval) {
    lastInvokeTime = now;
    if (onLongPress) onLongPress();
  }
}

}  // namespace avg
