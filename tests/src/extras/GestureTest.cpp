// The gesture and camera controls on their own objects: the picture's pan
// limits and pinch range, the press without movement, the camera zoom's
// rubber band and its trigger events, the drag pan's move area.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "src/extras/gesture/CameraZoom.h"
#include "src/extras/gesture/TBMoveXY.h"
#include "src/extras/gesture/TouchMove.h"

namespace {

class GestureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt = std::make_unique<engine::Runtime>();
    engine::Input::Install(*rt);
    picture = engine::GameObject::Create("picture");
    touch = picture->AddComponent<avg::TouchMove>();
    touch->SetScreenSize(1280, 720);
    rt->RunFrames(1);
  }
  std::unique_ptr<engine::Runtime> rt;
  engine::GameObject* picture = nullptr;
  avg::TouchMove* touch = nullptr;
};

TEST_F(GestureTest, PanLimitsAreHalfTheOverhangAtTheCurrentScale) {
  struct Case {
    float w, h, rate, x, y;
  };
  for (const Case& c : {Case{2000, 1000, 1, 360, 140}, Case{1280, 720, 1, 0, 0}, Case{1000, 500, 2, 360, 140},
                        Case{0, 0, 2, 0, 0}, Case{800, 900, 1, 0, 90}}) {
    touch->SetImgRealSize(c.w, c.h);
    const engine::Vec2 l = touch->Limits(c.rate);
    EXPECT_FLOAT_EQ(l.x, c.x) << c.w << "x" << c.h << " at " << c.rate;
    EXPECT_FLOAT_EQ(l.y, c.y) << c.w << "x" << c.h << " at " << c.rate;
  }
}

// A picture larger than the screen pans at its natural size, before any
// pinch, and stops at its limits.
TEST_F(GestureTest, APictureLargerThanTheScreenPansBeforeAnyPinchWithinItsLimits) {
  touch->SetImgRealSize(2000, 1000);
  touch->ResetImg();
  touch->Pan({100, -100}, 1.0f / 30);
  EXPECT_GT(picture->LocalPosition().x, 0);
  touch->Pan({10000, -10000}, 1);
  EXPECT_FLOAT_EQ(picture->LocalPosition().x, 360);
  EXPECT_FLOAT_EQ(picture->LocalPosition().y, -140);
}

TEST_F(GestureTest, WithoutARealSizeThePictureNeverMovesButStillScales) {
  touch->SetImgRealSize(0, 0);
  touch->Pan({500, 500}, 1);
  for (int i = 0; i < 5; ++i) touch->PinchStep(100, 101);
  EXPECT_FLOAT_EQ(picture->LocalPosition().x, 0);
  EXPECT_FLOAT_EQ(picture->LocalPosition().y, 0);
  EXPECT_GT(picture->LocalScale().x, 1);
}

// Each pinch step changes the scale by about a tenth whatever the finger
// movement: ten slight spreads reach 2 and stop there, shrinking stops at 1.
TEST_F(GestureTest, APinchScalesBetweenOneAndTwo) {
  for (int i = 0; i < 10; ++i) touch->PinchStep(200, 201);
  EXPECT_FLOAT_EQ(picture->LocalScale().x, 2);
  EXPECT_FLOAT_EQ(touch->CurrentRate(), 2);
  for (int i = 0; i < 20; ++i) touch->PinchStep(201, 200);
  EXPECT_FLOAT_EQ(picture->LocalScale().x, 1);
}

// Two injected fingers spreading apart pinch the picture; a single touch
// that begins and ends without moving calls the press handler once, one
// that moved does not.
TEST_F(GestureTest, TouchesPinchAndPressAsAFingerWould) {
  int presses = 0;
  touch->SetPressAction([&] { ++presses; });
  touch->SetImgRealSize(1280, 720);
  touch->StartTouch();
  engine::Input::InjectTouch(0, engine::PointerAction::Down, {500, 360});
  engine::Input::InjectTouch(1, engine::PointerAction::Down, {700, 360});
  rt->RunFrames(1);
  for (int i = 1; i <= 6; ++i) {
    engine::Input::InjectTouch(1, engine::PointerAction::Move, {700.0f + 20 * i, 360});
    rt->RunFrames(1);
  }
  EXPECT_GT(picture->LocalScale().x, 1.3f);
  EXPECT_LE(picture->LocalScale().x, 2.0f);
  engine::Input::InjectTouch(1, engine::PointerAction::Up, {820, 360});
  engine::Input::InjectTouch(0, engine::PointerAction::Up, {500, 360});
  rt->RunFrames(2);
  EXPECT_EQ(presses, 0);

  engine::Input::InjectTouchTap(0, {640, 360});
  rt->RunFrames(3);
  EXPECT_EQ(presses, 1);
  engine::Input::InjectTouchDrag(0, {640, 360}, {700, 380});
  rt->RunFrames(8);
  EXPECT_EQ(presses, 1);
}

TEST_F(GestureTest, WithTouchHandlingOffNothingHappens) {
  int presses = 0;
  touch->SetPressAction([&] { ++presses; });
  touch->EndTouch();
  engine::Input::InjectTouchTap(0, {640, 360});
  engine::Input::InjectTap({640, 360});
  rt->RunFrames(4);
  EXPECT_EQ(presses, 0);
}

// A mouse click is a press; each wheel notch a pinch step.
TEST_F(GestureTest, TheMouseStandsInForOneFingerAndTheWheelForThePinch) {
  int presses = 0;
  touch->SetPressAction([&] { ++presses; });
  touch->StartTouch();
  engine::Input::InjectTap({640, 360});
  rt->RunFrames(2);
  EXPECT_EQ(presses, 1);
  engine::Input::InjectWheel({0, 1});
  rt->RunFrames(2);
  EXPECT_GT(picture->LocalScale().x, 1);
  for (int i = 0; i < 10; ++i) {
    engine::Input::InjectWheel({0, -1});
    rt->RunFrames(1);
  }
  rt->RunFrames(1);
  EXPECT_FLOAT_EQ(picture->LocalScale().x, 1);
}

TEST_F(GestureTest, CameraZoomSnapsBackIntoTheNarrowRange) {
  engine::GameObject* cam = engine::GameObject::Create("camera");
  cam->AddComponent<engine::Camera>();
  avg::CameraZoom* zoom = cam->AddComponent<avg::CameraZoom>();
  zoom->UpdateZoom(4);
  EXPECT_FLOAT_EQ(zoom->ImmediateZoomAmount(), 18);
  EXPECT_FLOAT_EQ(zoom->ZoomAmount(), 18);
  EXPECT_FLOAT_EQ(zoom->IdealZoomAmount(), 14);
  rt->RunFrames(5);
  EXPECT_FLOAT_EQ(zoom->ZoomAmount(), 18) << "no easing while the pinch lasts";
  zoom->StartReverseZoom();
  rt->RunFrames(1);
  EXPECT_LT(zoom->ZoomAmount(), 18);
  EXPECT_GT(zoom->ZoomAmount(), 14);
  rt->RunFrames(300);
  EXPECT_NEAR(zoom->ZoomAmount(), 14, 0.01);
  // Position zoom moves the camera along its forward direction.
  EXPECT_NEAR(cam->Position().z, zoom->DefaultPos().z + zoom->ZoomAmount(), 0.01);
}

TEST_F(GestureTest, CameraZoomTriggersOnceEachWay) {
  engine::GameObject* cam = engine::GameObject::Create("camera");
  avg::CameraZoom* zoom = cam->AddComponent<avg::CameraZoom>();
  int in = 0, out = 0;
  zoom->ZoomAmount_TriggerIn = [&] { ++in; };
  zoom->ZoomAmount_TriggerOut = [&] { ++out; };
  zoom->SetZoomAmount(-1);
  in = out = 0;
  zoom->SetZoomAmount(1);
  EXPECT_EQ(in, 1);
  EXPECT_EQ(out, 0);
  zoom->SetZoomAmount(1);
  EXPECT_EQ(in, 1);
  zoom->SetZoomAmount(-1);
  EXPECT_EQ(out, 1);
}

TEST_F(GestureTest, TheDragPanLimitsOnlyAxesWithTwoDifferentBounds) {
  engine::GameObject* o = engine::GameObject::Create("pan");
  avg::TBMoveXY* pan = o->AddComponent<avg::TBMoveXY>();
  pan->moveAreaXMin = pan->moveAreaXMax = 5;
  const engine::Vec3 p = pan->ConstrainToMoveArea({5000, 5000, 0});
  EXPECT_FLOAT_EQ(p.x, 5000);
  EXPECT_FLOAT_EQ(p.y, 2000);
  EXPECT_FLOAT_EQ(pan->ConstrainToMoveArea({0, -900, 0}).y, -500);
}

}  // namespace
