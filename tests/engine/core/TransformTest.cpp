/*
 * Checks how an object's placement is worked out from its own values and its parent's, in both
 * directions. The first tests compare local and world values, through plain parenting and through
 * a change of parent; another turns Euler angles into quaternions and back. The last covers rects,
 * where anchors, pivot and size delta together with the parent's size give the local position and
 * size. Expected values are worked out by hand and compared with a small tolerance for float
 * rounding.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"

using namespace engine;
using coretest::CoreTest;

namespace {

class TransformTest : public CoreTest {};

void ExpectNear(Vec3 a, Vec3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-3) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3) << what;
}

TEST_F(TransformTest, WorldPlacementThroughParents) {
  GameObject* parent = GameObject::Create("P");
  parent->SetLocalPosition({10, 0, 0});
  parent->SetLocalScale({2, 2, 1});
  parent->SetLocalEuler({0, 0, 90});
  GameObject* child = GameObject::Create("C", parent);
  child->SetLocalPosition({5, 0, 0});
  // Scale comes first, then rotation, then offset: (5,0) doubles to (10,0), turns by 90 degrees to
  // (0,10), and the parent's (10,0) makes it (10,10).
  ExpectNear(child->Position(), {10, 10, 0}, "rotated and scaled offset");
  ExpectNear(child->InverseTransformPoint({10, 10, 0}), {0, 0, 0}, "inverse of own position");
  ExpectNear(parent->InverseTransformPoint(child->Position()), {5, 0, 0}, "back to parent space");
  child->SetPosition({10, 0, 0});
  // The new world position is the parent's own, so nothing is left as local offset.
  ExpectNear(child->LocalPosition(), {0, 0, 0}, "set world position");
  ExpectNear(child->LossyScale(), {2, 2, 1}, "lossy scale");
  EXPECT_NEAR(child->Euler().z, 90, 1e-3);
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalValues) {
  GameObject* a = GameObject::Create("A");
  a->SetLocalPosition({100, 50, 0});
  GameObject* b = GameObject::Create("B");
  b->SetLocalPosition({-20, 0, 0});
  b->SetLocalScale({0.5f, 0.5f, 1});
  GameObject* item = GameObject::Create("Item", a);
  item->SetLocalPosition({10, 10, 0});

  item->SetParent(b, true);
  ExpectNear(item->Position(), {110, 60, 0}, "world kept");
  // World x is 100 + 10 = 110. Under b that is (110 + 20) / 0.5 = 260, and y is 60 / 0.5 = 120.
  // The local scale becomes 1 / 0.5 = 2 so that the size in the world stays the same.
  ExpectNear(item->LocalPosition(), {260, 120, 0}, "local recomputed");
  ExpectNear(item->LocalScale(), {2, 2, 1}, "scale compensates the parent");

  // With false the local values stay and the world position moves instead, here to (360, 170).
  item->SetParent(a, false);
  ExpectNear(item->LocalPosition(), {260, 120, 0}, "local kept");
}

TEST_F(TransformTest, EulerRoundTrips) {
  Vec3 cases[] = {{0, 0, 0}, {0, 0, 45}, {0, 180, 0}, {180, 0, 0}, {30, 60, 10}, {0, 0, 270}};
  for (Vec3 e : cases) {
    Quat q = Quat::FromEuler(e);
    Quat back = Quat::FromEuler(q.ToEuler());
    // Rotations are compared, not angles, since different Euler triples can mean the same turn. A
    // quaternion and its negative are also the same rotation, hence the absolute value; 1 means
    // equal.
    float dot = q.x * back.x + q.y * back.y + q.z * back.z + q.w * back.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
  }
}

TEST_F(TransformTest, RectAnchorsPivotAndAnchoredPosition) {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->SetSizeDelta({1280, 720});
  GameObject* item = GameObject::Create("Item", canvas);
  // Size is the size delta plus the parent's size times the anchor span: "stretched" gives 1280 -
  // 40 = 1240 by 720 - 20 = 700. Position is measured from the canvas centre: the bottom edge is
  // at -360, and an anchored y of 10 gives -350.
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchored;
    Vec2 size;
    Vec3 local;
  } cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {100, 50}, {10, 20, 0}},
      {"top-left", {0, 1}, {0, 1}, {0, 1}, {200, 100}, {0, 0}, {200, 100}, {-640, 360, 0}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -20}, {0, 0}, {1240, 700}, {0, 0, 0}},
      {"bottom stretch", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 10}, {1280, 80}, {0, -350, 0}},
  };
  // One item is used for all cases, so every input is set again each time and nothing carries
  // over.
  for (auto& c : cases) {
    item->SetAnchorMin(c.anchorMin);
    item->SetAnchorMax(c.anchorMax);
    item->SetPivot(c.pivot);
    item->SetSizeDelta(c.sizeDelta);
    item->SetAnchoredPosition(c.anchored);
    EXPECT_NEAR(item->RectSize().x, c.size.x, 1e-3) << c.what;
    EXPECT_NEAR(item->RectSize().y, c.size.y, 1e-3) << c.what;
    ExpectNear(item->LocalPosition(), c.local, c.what);
  }
  // A stretched child follows its parent's size.
  item->SetAnchorMin({0, 0});
  item->SetAnchorMax({1, 1});
  item->SetSizeDelta({0, 0});
  // Only the parent changes here; the child's size must follow without any call on the child.
  canvas->SetSizeDelta({800, 600});
  EXPECT_NEAR(item->RectSize().x, 800, 1e-3);
  item->SetRectSize({400, 300});
  EXPECT_NEAR(item->RectSize().y, 300, 1e-3);
  // The wanted size is turned back into a delta against the stretched anchors: 400 - 800 = -400.
  EXPECT_NEAR(item->SizeDelta().x, -400, 1e-3);
  item->SetLocalPosition({5, 6, 7});
  EXPECT_NEAR(item->AnchoredPosition3D().z, 7, 1e-6);
  ExpectNear(item->LocalPosition(), {5, 6, 7}, "local position set through the rect");
}

}  // namespace
