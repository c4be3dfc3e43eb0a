// What the canvas layer keeps for a run ends with its runtime.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/EventSystem.h"
#include "engine/canvas/TextMetrics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"

namespace canvastest {
namespace {

using engine::Canvas;
using engine::EventSystem;
using engine::GameObject;
using engine::Runtime;
using engine::Vec2;

// Slips a class can make: an OnDisable that forgets its base, so the
// object stays listed after it is gone.
class CanvasMissingItsDisable : public Canvas {
 public:
  void OnDisable() override {}
};
class EventSystemMissingItsDisable : public EventSystem {
 public:
  void OnDisable() override {}
};

// Measures 100 per byte whatever the font size, so its results cannot be mistaken for those of the
// estimate.
struct Wide : engine::TextMetrics {
  float Width(const engine::Font*, int, unsigned, std::string_view s) const override {
    return 100.0f * static_cast<float>(s.size());
  }
  float LineHeight(const engine::Font*, int) const override { return 7; }
};

struct Case {
  std::string name;
  std::function<void(Runtime&)> leave;  // in the first run
  std::function<void(Runtime&)> check;  // in a runtime made after it ended
};

TEST(CanvasRunEnd, ARuntimeAfterAnotherStartsWithNothingOfTheFirst) {
  // Lives outside the cases because one lambda writes it in the first run and another reads it in
  // the next.
  std::uint64_t metricsVersion = 0;
  const std::vector<Case> cases = {
      {"the text metrics go back to the estimate",
       [&](Runtime&) {
         engine::SetTextMetrics(std::make_shared<Wide>());
         metricsVersion = engine::TextMetricsVersion();
         // A failed ASSERT returns from this lambda alone; the check in the next runtime still
         // runs.
         ASSERT_EQ(engine::CurrentTextMetrics().Width(nullptr, 20, 0, "ab"), 200);
       },
       [&](Runtime&) {
         // The estimate gives 20 for two characters at size 20, where Wide would give 200, and a
         // line height of 24 instead of 7.
         EXPECT_EQ(engine::CurrentTextMetrics().Width(nullptr, 20, 0, "ab"), 20);
         EXPECT_EQ(engine::CurrentTextMetrics().LineHeight(nullptr, 20), 24);
         // The version has to rise when the metrics are put back, or text laid out with the old
         // widths would pass as current.
         EXPECT_GT(engine::TextMetricsVersion(), metricsVersion) << "layouts of the first run are made again";
       }},
      {"camera canvases are mapped like overlays until a provider comes",
       [](Runtime&) { Canvas::SetScreenRayProvider([](const Canvas&, Vec2, engine::ScreenRay&) { return false; }); },
       [](Runtime&) {
         auto* canvas = GameObject::Create("CameraCanvas")->AddComponent<Canvas>();
         canvas->SetRenderMode(engine::RenderMode::ScreenSpaceCamera);
         engine::ScreenRay ray;
         // The first run's provider returned false, so getting a ray here shows that it is gone.
         // Pixel (640, 360) maps to the origin.
         ASSERT_TRUE(canvas->RayAt({640, 360}, ray));
         EXPECT_EQ(ray.origin, (engine::Vec3{0, 0, 0}));
       }},
      {"no canvas of the first run is listed",
       [](Runtime&) {
         GameObject::Create("Plain")->AddComponent<Canvas>();
         GameObject::Create("Forgetful")->AddComponent<CanvasMissingItsDisable>();
         ASSERT_EQ(Canvas::Active().size(), 2u);
       },
       [](Runtime&) {
         // The list is static, so the forgetful canvas would stay in it as a dangling pointer if
         // the end of the runtime did not clear it.
         EXPECT_TRUE(Canvas::Active().empty());
         auto* own = GameObject::Create("Own")->AddComponent<Canvas>();
         EXPECT_EQ(Canvas::Active(), std::vector<Canvas*>{own});
       }},
      {"no event system of the first run is current",
       [](Runtime&) {
         GameObject::Create("Forgetful")->AddComponent<EventSystemMissingItsDisable>();
         ASSERT_NE(EventSystem::Current(), nullptr);
       },
       [](Runtime&) {
         EXPECT_EQ(EventSystem::Current(), nullptr);
         auto* own = GameObject::Create("Own")->AddComponent<EventSystem>();
         EXPECT_EQ(EventSystem::Current(), own);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      // The inner scope ends the first runtime before the next is made, so the two never exist
      // together, and next ends with its own pass through the loop.
      Runtime first;
      c.leave(first);
    }
    Runtime next;
    c.check(next);
  }
}

}  // namespace
}  // namespace canvastest
