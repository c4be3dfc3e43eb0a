#pragma once
// Small components forms put on their controls:
//   SpriteChange             shows a sprite of an atlas by name
//   EventTriggerListener     hands a control's pointer events to callbacks
//   RepeatPressEventTrigger  fires while held: after `delay`, then every
//                            time more than `interval` seconds have passed
//   N9UIRotate               nothing (templates name it)
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class SpriteAtlasComponent;
struct Sprite;
}  // namespace engine

namespace avg {

class SpriteChange : public engine::Component, public engine::TemplateLoadable {
 public:
  // Template field "atlas" (a component reference to the atlas holder).
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Awake() override;

  // Nothing changes without an image, an atlas or a sprite of that name.
  void ChangeSprite(std::string_view spriteName);
  std::shared_ptr<engine::Sprite> GetSprite(std::string_view spritename) const;
  engine::Rect GetSpriteRect(std::string_view spritename) const;

  engine::Ref<engine::Image> img;
  engine::Ref<engine::SpriteAtlasComponent> atlas;
};

class EventTriggerListener : public engine::Component,
                             public engine::PointerEnterHandler,
                             public engine::PointerExitHandler,
                             public engine::PointerDownHandler,
                             public engine::PointerUpHandler,
                             public engine::PointerClickHandler {
 public:
  using VoidDelegate = std::function<void(engine::GameObject& go, engine::PointerEventData& data)>;

  // The listener of `go`, added when it has none.
  static EventTriggerListener* Get(engine::GameObject& go);

  void OnPointerEnter(engine::PointerEventData& data) override { Relay(onEnter, data); }
  void OnPointerExit(engine::PointerEventData& data) override { Relay(onExit, data); }
  void OnPointerDown(engine::PointerEventData& data) override { Relay(onDown, data); }
  void OnPointerUp(engine::PointerEventData& data) override { Relay(onUp, data); }
  void OnPointerClick(engine::PointerEventData& data) override { Relay(onClick, data); }

  VoidDelegate onClick, onDown, onEnter, onExit, onUp, onSelect, onUpdateSelect;

 private:
  void Relay(const VoidDelegate& callback, engine::PointerEventData& data) {
    if (!callback) return;
    VoidDelegate copy = callback;  // the callback may replace itself
    copy(Owner(), data);
  }
};

class RepeatPressEventTrigger : public engine::Component,
                                public engine::TemplateLoadable,
                                public engine::PointerDownHandler,
                                public engine::PointerUpHandler,
                                public engine::PointerExitHandler {
 public:
  // Template fields "interval", "delay".
  void LoadFields(const engine::TemplateFields& fields) override;
  void Start() override { m_Delay = delay; }
  void Update() override;
  void OnPointerDown(engine::PointerEventData&) override;
  void OnPointerUp(engine::PointerEventData&) override;
  void OnPointerExit(engine::PointerEventData&) override;

  float interval = 1;
  float delay = 0;
  std::function<void()> onLongPress;
  bool isPointDown = false;
  float lastInvokeTime = 0;
  float m_Delay = 0;
};

class N9UIRotate : public engine::Component {};

}  // namespace avg
