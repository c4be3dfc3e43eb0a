// What the tween manager holds for a run ends with its runtime.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace tweentest {
namespace {

using engine::GameObject;
using engine::Runtime;
using engine::Tween;
using engine::TweenManager;
using engine::Vec3;

// Where a shake of a fresh object puts it over its first frames.
std::vector<Vec3> ShakePath(Runtime& rt) {
  // The object is new on each call, so two paths can differ only through the random draws.
  GameObject* o = GameObject::Create("Shaken");
  Tween::ShakePosition(o, 1, {10, 10, 0});
  std::vector<Vec3> path;
  for (int i = 0; i < 6; ++i) {
    rt.RunFrames(1);
    path.push_back(o->LocalPosition());
  }
  return path;
}

struct Case {
  std::string name;
  // Leaves something behind in the first run.
  std::function<void(Runtime&)> leave;
  // Checks a runtime made after the first one has ended.
  std::function<void(Runtime&)> check;
};

TEST(TweenRunEnd, ARuntimeAfterAnotherStartsWithAFreshManager) {
  float value = 0;
  int completions = 0;
  // These outlive both runtimes because the lambdas in the cases hold references to them.
  Tween kept;
  const std::vector<Case> cases = {
      {"the run's tweens are dropped, not completed",
       [&](Runtime& rt) {
         value = 0;
         completions = 0;
         // Endless loops keep this tween from finishing by itself, so only the end of the run can
         // remove it.
         kept = Tween::To(
                    nullptr, [&] { return value; }, [&](float v) { value = v; }, 100, 1)
                    .SetLoops(-1)
                    .SetId("endless")
                    .OnComplete([&] { ++completions; });
         rt.RunFrames(3);
         ASSERT_GT(value, 0);
         ASSERT_EQ(TweenManager::ActiveCount(), 1u);
       },
       [&](Runtime& rt) {
         EXPECT_EQ(TweenManager::ActiveCount(), 0u);
         EXPECT_FALSE(kept.IsActive()) << "a handle kept past its run reads inactive";
         EXPECT_FALSE(TweenManager::IsPlaying("endless"));
         // The value is compared with what the first run left, not with 0, since dropping a tween
         // does not rewind it.
         const float left = value;
         rt.RunFrames(3);
         EXPECT_EQ(value, left) << "nothing of the first run moves in the second";
         EXPECT_EQ(completions, 0);
       }},
      {"shakes draw from the default seed again",
       [](Runtime& rt) {
         // A seed set by hand must not carry over into the next runtime.
         TweenManager::SetRandomSeed(7);
         ShakePath(rt);
       },
       [](Runtime& rt) {
         // The first path uses whatever seed the new runtime came with. Setting the default seed
         // by hand and shaking again must then repeat it exactly.
         const std::vector<Vec3> drawn = ShakePath(rt);
         TweenManager::KillAll();
         TweenManager::SetRandomSeed(TweenManager::kDefaultSeed);
         EXPECT_EQ(ShakePath(rt), drawn);
       }},
      {"the next runtime steps its tweens on its own hook",
       [](Runtime& rt) {
         float v = 0;
         Tween::To(
             nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 1, 0.1f);
         // Ten frames let the 0.1 second tween finish before v, which it refers to, goes out of
         // scope.
         rt.RunFrames(10);
       },
       [](Runtime& rt) {
         float v = 0;
         Tween::To(
             nullptr, [&v] { return v; }, [&v](float x) { v = x; }, 1, 0.1f);
         rt.RunFrames(4);
         EXPECT_EQ(v, 1);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The scope destroys the first runtime before the next is built, so the two never overlap.
      Runtime first;
      c.leave(first);
    }
    Runtime next;
    c.check(next);
  }
}

}  // namespace
}  // namespace tweentest
