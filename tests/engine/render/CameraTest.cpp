/*
 * Checks how a camera maps world points to target and screen, where it stands among the enabled
 * cameras, and what a copy of its hierarchy does with its trees and effects. The fixture gives
 * each test its own runtime, so cameras from one test do not turn up in the exact lists another
 * expects.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class render_Camera : public ::testing::Test {
 protected:
  std::unique_ptr<Runtime> rt = std::make_unique<Runtime>();
};

TEST_F(render_Camera, MapsItsViewOntoTheTarget) {
  GameObject* o = GameObject::Create("Cam");
  auto* cam = o->AddComponent<Camera>();
  cam->SetOrthographicSize(5);  // 10 units tall
  o->SetLocalPosition({2, 1, -10});
  // Ten units fill 100 pixels, so a unit is 10 pixels. The camera's position lands in the middle
  // at (100, 50), and target y runs downward: world y 6 is 5 units above it, giving 50 - 50 = 0.
  Mat2D m = cam->WorldToTarget(200, 100);
  Vec2 centre = m.Apply({2, 1});
  EXPECT_FLOAT_EQ(centre.x, 100);
  EXPECT_FLOAT_EQ(centre.y, 50);
  Vec2 up = m.Apply({2, 6});  // top edge of the view
  EXPECT_FLOAT_EQ(up.y, 0);
  Vec2 right = m.Apply({3, 1});  // 10 pixels a unit
  EXPECT_FLOAT_EQ(right.x, 110);
}

TEST_F(render_Camera, ScreenAndWorldPointsRoundTrip) {
  Screen::SetSize(1280, 720);
  GameObject* o = GameObject::Create("Cam");
  auto* cam = o->AddComponent<Camera>();
  // Half the view height equals half of 720, so one unit is one pixel. Screen y runs upward, so
  // point (0, 0) is 640 left of and 360 below the camera, at (-540, -360).
  cam->SetOrthographicSize(360);
  o->SetLocalPosition({100, 0, 0});
  Vec2 s = cam->WorldToScreenPoint({100, 0, 0});
  EXPECT_FLOAT_EQ(s.x, 640);
  EXPECT_FLOAT_EQ(s.y, 360);
  Vec3 w = cam->ScreenToWorldPoint({0, 0});
  EXPECT_FLOAT_EQ(w.x, 100 - 640);
  EXPECT_FLOAT_EQ(w.y, -360);
}

TEST_F(render_Camera, EnabledCamerasSortByDepthThenEnableOrder) {
  auto* a = GameObject::Create("A")->AddComponent<Camera>();
  auto* b = GameObject::Create("B")->AddComponent<Camera>();
  auto* c = GameObject::Create("C")->AddComponent<Camera>();
  a->SetDepth(1);
  b->SetDepth(-1);
  c->SetDepth(1);
  // The lowest depth comes first; a and c tie at 1 and keep the order in which they were enabled.
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, a, c}));
  a->SetEnabled(false);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, c}));
  a->SetEnabled(true);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, c, a})) << "re-enabled goes after equal depths";
  // Deactivating the owner takes the camera off the list just as disabling it does.
  c->Owner().SetActive(false);
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{b, a}));
  GameObject::DestroyImmediate(&b->Owner());
  EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{a}));
}

TEST_F(render_Camera, TreesAndEffectsFollowACopy) {
  GameObject* root = GameObject::Create("Root");
  GameObject* tree = GameObject::Create("Tree", root);
  GameObject* outside = GameObject::Create("Outside");
  auto* cam = GameObject::Create("Cam", root)->AddComponent<Camera>();
  cam->AddTree(tree);
  cam->AddTree(outside);
  cam->AddTree(tree);
  EXPECT_EQ(cam->Trees().size(), 2u) << "a tree is assigned once";
  cam->AddPostEffect(std::make_shared<Material>("ColorMix"));
  // Tree and Cam both lie under Root, so the copied camera can point to the copied Tree; Outside
  // has no copy and stays shared.
  GameObject* copy = GameObject::Instantiate(*root);
  auto* copyCam = copy->FindChild("Cam")->GetComponent<Camera>();
  ASSERT_EQ(copyCam->Trees().size(), 2u);
  EXPECT_EQ(copyCam->Trees()[0].Get(), copy->FindChild("Tree")) << "re-pointed inside the copy";
  EXPECT_EQ(copyCam->Trees()[1].Get(), outside) << "outside the copy stays";
  EXPECT_EQ(copyCam->PostEffectMaterials().size(), 1u);
  cam->RemoveTree(tree);
  EXPECT_EQ(cam->Trees().size(), 1u);
}

}  // namespace
