#pragma once
// Pan and pinch of an enlarged picture (the picture gallery's full-screen
// view). One finger pans the picture inside limits that keep its edges on
// the screen; two fingers pinch it between its natural size and twice that;
// a touch that begins and ends without moving calls the press handler. On a
// desktop the left mouse button stands in for the one finger (press, drag,
// release) and each wheel notch is one pinch step (up grows, down shrinks).
//
// It works on its object's local position and scale, each frame, only while
// touch handling is on (StartTouch / EndTouch).
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace avg {

class TouchMove : public engine::Component {
 public:
  void Start() override;
  void Update() override;

  // Switches touch handling on from the next frame: the tap that opened the
  // picture is not a press on it.
  void StartTouch();
  void EndTouch() { isTouch = false; }
  bool IsTouch() const { return isTouch; }
  // Position zero, scale one (and the pan limits of scale one).
  void ResetImg();
  void SetImgRealSize(float realwidth, float realheight) { realSize = {realwidth, realheight}; }
  void SetPressAction(std::function<void()> handler) { m_PressAction = std::move(handler); }

  // The pan limits (half the overhang of the picture at scale `rate` over
  // the screen, 0 where it does not overhang) for x and y.
  engine::Vec2 Limits(float rate) const;
  float CurrentRate() const { return Rate; }
  void SetScreenSize(float width, float height) {
    screenWidth = width;
    screenHeight = height;
  }

  // One pan by the first finger's movement `delta` (screen pixels) over a
  // frame of `dt` seconds.
  void Pan(engine::Vec2 delta, float dt);
  // One pinch step from the previous to the current distance of the fingers.
  void PinchStep(float lastDistance, float distance);

  float Speed = 50;

 private:
  // Keeps the position inside the limits of scale `rate`.
  void Clamp(float rate);
  void OneFinger(int phase, engine::Vec2 delta, engine::Vec2 at);
  void TwoFingers();
  void Mouse();

  engine::Vec2 realSize;
  bool isTwoTouch = false;
  engine::Vec2 firstTouch, secondTouch;
  float lastDistance = 0, twoTouchDistance = 0;
  float screenWidth = 0, screenHeight = 0;
  // The scale the last pinch (or reset) set. It starts at the natural scale,
  // so a picture larger than the screen pans before any pinch.
  float Rate = 1;
  bool isTouch = false;
  std::function<void()> m_PressAction;
  bool isLongClick = false;
  bool mouseDown = false;
  std::uint64_t startFrame = 0;
  // The current one-finger press began on the picture.
  bool pressOnPicture = false;
  engine::Vec2 mouseLast;
};

}  // namespace avg
