#pragma once
// The in-game menu's press relay and rotating button:
//   MovePressEventTrigger  opens the in-game menu at every release
//   MenuUIButtonRotate     turns its object about z at `Speed` degrees a
//                          second; StopRotate shows the white sprite, brings
//                          its parent to the front and starts the rings,
//                          StartsRotate shows the black sprite and ends them;
//                          both answer to messages of those names, so an
//                          animation's events on its object can call them
#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
struct Sprite;
}  // namespace engine

namespace avg {

class MenuUIButtonAnim;

class MovePressEventTrigger : public engine::Component,
                              public engine::PointerDownHandler,
                              public engine::PointerUpHandler {
 public:
  void OnPointerDown(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  bool isPointDown = false;
  engine::Vec3 startPos{};
  engine::Vec3 endPos{};
};

class MenuUIButtonRotate : public engine::Component, public engine::TemplateLoadable {
 public:
  // Template fields: "Speed", "StartRotate", "spriteBlack", "spriteWhite",
  // "image" and "buttonAnim" (component references).
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Start() override;
  void Update() override;

  void StopRotate();
  void StartsRotate();
  static void RegisterMessages();

  float Speed = 30;
  bool StartRotate = true;
  std::shared_ptr<engine::Sprite> spriteBlack;
  std::shared_ptr<engine::Sprite> spriteWhite;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::GameObject> InParents;
  engine::Ref<MenuUIButtonAnim> buttonAnim;

 private:
  void Show(const std::shared_ptr<engine::Sprite>& sprite);
};

}  // namespace avg
