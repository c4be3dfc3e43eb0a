/*
 * Checks the tweens that move, scale, rotate, resize and shake scene objects or lead them along a
 * path, and what happens to a tween when its target is destroyed. Objects are created in each test
 * and read back after a number of hand-made steps of 1/30 s, usually at half time and at the end.
 * The last test lets the runtime run its own frames instead, because a deferred Destroy is carried
 * out there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "TweenFixture.h"
#include "engine/core/GameObject.h"

using namespace engine;
using tweentest::TweenTest;

namespace {

class TransformTweenTest : public TweenTest {};

// Compares each axis on its own, so a failure shows which one is off. An eps of 0 demands exact
// equality.
void ExpectNear(Vec3 a, Vec3 b, const std::string& what, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps) << what;
  EXPECT_NEAR(a.y, b.y, eps) << what;
  EXPECT_NEAR(a.z, b.z, eps) << what;
}

// One table covers the shortcuts: each row prepares an object, starts a one-second tween and names
// the property to read.
TEST_F(TransformTweenTest, ShortcutsMoveTheirPropertyHalfwayThenToTheEnd) {
  struct Case {
    const char* what;
    // Runs before the tween is made, so the start value it sets is already in place.
    std::function<void(GameObject*)> setup;
    std::function<Tween(GameObject*)> make;
    std::function<Vec3(GameObject*)> read;
    // Expected after 15 and after 30 frames of linear easing; half is the midpoint between the
    // start and end values.
    Vec3 half, end;
  };
  // For rows that start from a new object's defaults, position 0 and scale 1: scaling x to 3
  // passes 2 halfway.
  const auto none = [](GameObject*) {};
  const Case cases[] = {
      {"MoveLocal",
       none,
       [](GameObject* o) {
         return Tween::MoveLocal(o, {10, 20, 30}, 1);
       },
       [](GameObject* o) { return o->LocalPosition(); },
       {5, 10, 15},
       {10, 20, 30}},
      {"Move (world, under a moved parent)",
       [](GameObject* o) {
         // The child keeps its local position of 0 under the parent, so its world x starts at 100.
         // A world move to 110 is then at 105 halfway; taken as a local move it would give other
         // values.
         GameObject* p = GameObject::Create("Parent");
         p->SetLocalPosition({100, 0, 0});
         o->SetParent(p, false);
       },
       [](GameObject* o) {
         return Tween::Move(o, {110, 0, 0}, 1);
       },
       [](GameObject* o) { return o->Position(); },
       {105, 0, 0},
       {110, 0, 0}},
      {"MoveLocalBy",
       [](GameObject* o) {
         o->SetLocalPosition({1, 1, 0});
       },
       [](GameObject* o) {
         return Tween::MoveLocalBy(o, {4, -2, 0}, 1);
       },
       [](GameObject* o) { return o->LocalPosition(); },
       {3, 0, 0},
       {5, -1, 0}},
      {"MoveAnchored",
       [](GameObject* o) { o->MakeRect(); },
       [](GameObject* o) {
         return Tween::MoveAnchored(o, {-40, 60}, 1);
       },
       [](GameObject* o) { return Vec3(o->AnchoredPosition()); },
       {-20, 30, 0},
       {-40, 60, 0}},
      {"MoveAnchored3D",
       [](GameObject* o) { o->MakeRect(); },
       [](GameObject* o) {
         return Tween::MoveAnchored3D(o, {10, 20, -4}, 1);
       },
       [](GameObject* o) { return o->AnchoredPosition3D(); },
       {5, 10, -2},
       {10, 20, -4}},
      {"Scale",
       none,
       [](GameObject* o) {
         return Tween::Scale(o, {3, 2, 1}, 1);
       },
       [](GameObject* o) { return o->LocalScale(); },
       {2, 1.5f, 1},
       {3, 2, 1}},
      {"ScaleX",
       none,
       [](GameObject* o) { return Tween::ScaleX(o, 0, 1); },
       [](GameObject* o) { return o->LocalScale(); },
       {0.5f, 1, 1},
       {0, 1, 1}},
      {"RotateLocal",
       none,
       [](GameObject* o) {
         return Tween::RotateLocal(o, {0, 0, 90}, 1);
       },
       [](GameObject* o) { return o->LocalEuler(); },
       {0, 0, 45},
       {0, 0, 90}},
      {"RotateLocal the short way round",
       [](GameObject* o) {
         // From 350 to 30 the short way is 40 degrees forward, so the angle runs on through 370 to
         // 390. It is not wrapped at 360, and reading it back must give the unwrapped number.
         o->SetLocalEuler({0, 0, 350});
       },
       [](GameObject* o) {
         return Tween::RotateLocal(o, {0, 0, 30}, 1);
       },
       [](GameObject* o) { return o->LocalEuler(); },
       {0, 0, 370},
       {0, 0, 390}},
      {"ResizeRect",
       [](GameObject* o) {
         o->SetSizeDelta({100, 50});
       },
       [](GameObject* o) {
         return Tween::ResizeRect(o, {200, 150}, 1);
       },
       [](GameObject* o) { return Vec3(o->RectSize()); },
       {150, 100, 0},
       {200, 150, 0}},
  };
  for (const auto& c : cases) {
    GameObject* o = GameObject::Create("Object");
    c.setup(o);
    c.make(o).SetEase(Ease::Linear);
    Frames(15);
    ExpectNear(c.read(o), c.half, std::string(c.what) + " halfway");
    Frames(15);
    ExpectNear(c.read(o), c.end, std::string(c.what) + " at the end");
    // A finished tween leaves the manager by itself, so the next row starts with none running.
    EXPECT_EQ(TweenManager::ActiveCount(), 0u) << c.what;
  }
}

// The object's own position is the first point of the path, which makes two legs of 10. At an even
// speed 6 of 30 frames cover a fifth of the 20 units, that is 4 along x.
TEST_F(TransformTweenTest, PathRunsThroughThePointsAtAnEvenSpeed) {
  GameObject* o = GameObject::Create("Walker");
  // 10 along x, then 10 along y: halfway in time is the corner.
  Tween::Path(o, {{10, 0, 0}, {10, 10, 0}}, 1).SetEase(Ease::Linear);
  Frames(6);
  ExpectNear(o->Position(), {4, 0, 0}, "a fifth of the way");
  Frames(9);
  ExpectNear(o->Position(), {10, 0, 0}, "the corner");
  Frames(15);
  ExpectNear(o->Position(), {10, 10, 0}, "the end");

  // Closed: back where it started.
  GameObject* loop = GameObject::Create("Loop");
  loop->SetLocalPosition({0, 0, 0});
  // The second option closes the path with a leg back to the start. The square has a length of 40,
  // so half time is 20 units along, at the opposite corner.
  Tween::LocalPath(loop, {{10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 1, {PathType::Linear, true, 5}).SetEase(Ease::Linear);
  Frames(15);
  ExpectNear(loop->LocalPosition(), {10, 10, 0}, "closed, halfway");
  Frames(15);
  ExpectNear(loop->LocalPosition(), {0, 0, 0}, "closed, the end");
}

TEST_F(TransformTweenTest, CurvedPathPassesThroughEveryWaypoint) {
  GameObject* o = GameObject::Create("Walker");
  const std::vector<Vec3> points = {{10, 10, 0}, {20, 0, 0}, {30, 10, 5}};
  Tween::Path(o, points, 1, {PathType::CatmullRom, false, 5}).SetEase(Ease::Linear);
  // Smallest distance seen so far to each waypoint, starting from a value larger than any on this
  // path.
  std::vector<float> nearest(points.size(), 1e9f);
  for (int f = 0; f < 30; ++f) {
    Frames(1);
    for (std::size_t i = 0; i < points.size(); ++i)
      nearest[i] = std::min(nearest[i], (o->Position() - points[i]).Length());
  }
  // Positions are sampled once a frame and a waypoint may fall between two samples, so only a near
  // pass can be asked for. The last point is checked more tightly below.
  for (std::size_t i = 0; i < points.size(); ++i) EXPECT_LT(nearest[i], 0.6f) << "waypoint " << i;
  ExpectNear(o->Position(), points.back(), "the end");
}

// Runs the same shake with equal and different seeds and compares the offsets frame by frame.
TEST_F(TransformTweenTest, ShakeStaysWithinItsStrengthAndEndsWhereItBegan) {
  auto record = [&](std::uint64_t seed, bool fadeOut) {
    // Seeded before the tween is made, so the shake's random values depend on this seed and not on
    // earlier runs.
    TweenManager::SetRandomSeed(seed);
    GameObject* o = GameObject::Create("Shaken");
    o->SetLocalPosition({5, 5, 5});
    Tween::ShakePosition(o, 1, {7, 7, 0}, 10, 90, fadeOut);
    std::vector<Vec3> offsets;
    for (int f = 0; f < 30; ++f) {
      Frames(1);
      offsets.push_back(o->LocalPosition() - Vec3{5, 5, 5});
    }
    // Compared exactly: the shake must put the start position back, not merely come near it.
    EXPECT_EQ(o->LocalPosition(), Vec3(5, 5, 5)) << "back at the start";
    return offsets;
  };
  const auto a = record(7, true);
  const auto b = record(7, true);
  const auto other = record(8, true);
  EXPECT_EQ(a.size(), b.size());
  float firstQuarter = 0, lastQuarter = 0;
  bool differs = false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    ExpectNear(a[i], b[i], "same seed, same shake", 0);
    differs = differs || !(a[i] == other[i]);
    EXPECT_LE(std::abs(a[i].x), 7.0f + 1e-4f);
    EXPECT_LE(std::abs(a[i].y), 7.0f + 1e-4f);
    EXPECT_EQ(a[i].z, 0) << "no strength on z";
    // With 30 samples the first quarter is indices 0 to 6 and the last is 22 to 29. Peaks are
    // compared, as single offsets may be small by chance.
    if (i < a.size() / 4) firstQuarter = std::max(firstQuarter, a[i].Length());
    if (i >= a.size() * 3 / 4) lastQuarter = std::max(lastQuarter, a[i].Length());
  }
  EXPECT_TRUE(differs) << "another seed, another shake";
  EXPECT_GT(firstQuarter, 2.0f);
  EXPECT_LT(lastQuarter, firstQuarter) << "the shake fades out";
}

// Covers a lone tween, a text tween without a getter, a value tween and a sequence with one lost
// and one surviving member.
TEST_F(TransformTweenTest, TweenOnADestroyedTargetIsDroppedQuietly) {
  GameObject* gone = GameObject::Create("Gone");
  GameObject* kept = GameObject::Create("Kept");
  float value = 0;
  int completed = 0;
  Tween lone = Tween::MoveLocal(gone, {10, 0, 0}, 1).OnComplete([&] { ++completed; });
  Tween::Text(
      gone, nullptr, [](const std::string&) {}, "text", 1);
  Tween::To(
      gone, [&] { return value; }, [&](float v) { value = v; }, 1, 1);
  Sequence s = Tween::NewSequence();
  s.Append(Tween::MoveLocal(gone, {10, 0, 0}, 0.5f)).Join(Tween::MoveLocal(kept, {10, 0, 0}, 1));
  Frames(5);
  // The sequence counts as one; its two members are not counted separately.
  EXPECT_EQ(TweenManager::ActiveCount(), 4u);
  const float before = value;

  GameObject::DestroyImmediate(gone);
  // The handle must stop reporting a playing tween at once, before any further step.
  EXPECT_FALSE(lone.IsPlaying());
  // The sequence lasts 30 frames because of its longer member, so 45 in total take it past its
  // end.
  Frames(40);
  EXPECT_FALSE(lone.IsActive());
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(value, before) << "its setter never ran again";
  EXPECT_EQ(kept->LocalPosition(), Vec3(10, 0, 0)) << "the sequence went on without it";
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(TweenManager::ActiveCount(), 0u);
  EXPECT_EQ(Errors(), 0);
  // Lookups by the destroyed object find nothing and report zero tweens.
  EXPECT_EQ(TweenManager::Kill(gone), 0);
  EXPECT_EQ(TweenManager::Complete(gone), 0);
}

// Destroy only marks the object for removal, so frames of the runtime have to run before the tween
// is expected to be gone.
TEST_F(TransformTweenTest, DestroyAtFrameEndThroughTheRuntime) {
  GameObject* o = GameObject::Create("Short-lived");
  Tween t = Tween::MoveLocal(o, {10, 0, 0}, 1).SetEase(Ease::Linear);
  rt->RunFrames(15);
  EXPECT_NEAR(o->LocalPosition().x, 5, 1e-3);
  GameObject::Destroy(o);
  rt->RunFrames(2);
  EXPECT_FALSE(t.IsActive());
}

}  // namespace
