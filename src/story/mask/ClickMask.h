#pragma once
// A full-screen click catcher: callbacks wait for one click on its image;
// in the automatic mode a countdown of the longest expiry asked for
// clicks it instead. One live instance at a time, reached statically.
//
// ClickPlayerUI makes the clicks on its object's image count only inside a
// polygon: a hit filter beside the image, the way this canvas vetoes hits.
#include <functional>
#include <vector>

#include "engine/canvas/EventHandlers.h"
#include "engine/canvas/RaycastFilter.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Graphic;
}

namespace avg {

class ClickMask : public engine::Component, public engine::PointerClickHandler {
 public:
  using vvFunc = std::function<void()>;

  static ClickMask* Instance() { return inst; }
  // Runs `callback` at the next click. An expiry below -0.9999 in the
  // automatic mode runs it at once; a positive one in the automatic mode
  // clicks by itself after the longest expiry waiting. A callback with the
  // same non-null key as one waiting is not added twice.
  static void WhenClick(vvFunc callback, float expire, const void* key = nullptr);
  static bool IsWaitingClick();
  static void StopSimulate();

  void Start() override;
  void OnDestroy() override;
  void Update() override;
  void OnPointerClick(engine::PointerEventData& data) override;
  // The click with no event (a real click that came some other way).
  void Click();

  void AddCallback(vvFunc callback, const void* key = nullptr);
  void detectClick(bool enable);
  void callAll();
  // Steps the automatic countdown by an explicit frame time.
  void Step(float deltaTime);

  bool simulating = false;
  float restTime = -1;

 private:
  struct Waiting {
    vvFunc callback;
    const void* key = nullptr;
  };
  engine::Graphic* Img() const;
  static inline ClickMask* inst = nullptr;
  std::vector<Waiting> callbacks;
  bool m_catching = false;  // without an image the mask remembers it itself
};

// Hits count only inside the polygon, in screen points as given.
class ClickPlayerUI : public engine::RaycastFilter {
 public:
  void SetPolygon(std::vector<engine::Vec2> points) { m_polygon = std::move(points); }
  bool IsRaycastLocationValid(engine::Vec2 screenPoint, engine::Vec2 localPoint) const override;

 private:
  std::vector<engine::Vec2> m_polygon;
};

}  // namespace avg
