// The animators' shared programs end with the run.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/canvas/CanvasGroup.h"

namespace animtest {
namespace {

using engine::Animator;
using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::Runtime;

// One state fading the object's group in over a second, with a curve on a
// property no animator knows: compiling the controller warns once.
constexpr const char* kFade = R"({"states": [{"name": "fade", "clip": {"length": 1, "curves": [
    {"path": "", "property": "alpha", "keys": [[0, 0], [1, 1]]},
    {"path": "", "property": "bogus", "keys": [[0, 0]]}]}}]})";

struct Case {
  std::string name;
  std::function<void(Runtime&)> leave;  // in the first run
  std::function<void(Runtime&)> check;  // in a runtime made after it ended, at the same address
};

TEST(AnimRunEnd, TheNextRunCompilesItsControllersAfresh) {
  engine::RegisterAnimComponents();
  std::shared_ptr<const engine::AnimatorControllerData> controller;
  std::unique_ptr<GameObject> prototype;  // outlives the first run with its animator
  const std::vector<Case> cases = {
      {"a controller still used past the run is compiled, and reported on, again",
       [&](Runtime&) {
         controller = AnimTest::Controller(kFade);
         prototype = GameObject::CreateDetached("Fader");
         Log::ResetCounts();
         prototype->AddComponent<Animator>()->SetController(controller);
         ASSERT_EQ(Log::Count(LogLevel::Warning), 1);
       },
       [&](Runtime&) {
         Log::ResetCounts();
         GameObject::Create("Other")->AddComponent<Animator>()->SetController(controller);
         EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << "no program of the first run answers in the second";
       }},
      {"an animator kept past the run still plays in the next",
       [&](Runtime&) {
         prototype = GameObject::CreateDetached("Fader");
         prototype->AddComponent<engine::CanvasGroup>();
         prototype->AddComponent<Animator>()->SetController(AnimTest::Controller(kFade));
       },
       [&](Runtime& rt) {
         GameObject* copy = GameObject::Instantiate(*prototype);
         rt.RunFrames(15);
         EXPECT_NEAR(copy->GetComponent<engine::CanvasGroup>()->Alpha(), 0.5f, 0.05f);
       }},
  };
  std::optional<Runtime> rt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt.emplace();
    c.leave(*rt);
    rt.reset();
    rt.emplace();
    c.check(*rt);
    rt.reset();
    prototype.reset();
    controller.reset();
  }
}

}  // namespace
}  // namespace animtest
