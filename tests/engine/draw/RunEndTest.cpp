// What the drawing pass keeps for a run ends with its runtime.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/TextMetrics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/render/Painter.h"

namespace {

using engine::GameObject;
using engine::Log;
using engine::LogLevel;
using engine::Painter;
using engine::RenderSystem;
using engine::Runtime;

// An overlay canvas with one image drawn through a material that has no pass.
void ImageWithoutItsPass() {
  // The Create calls name no runtime, so the objects belong to the one that is live at the time;
  // call this only after a runtime is made.
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<engine::Canvas>();
  GameObject* o = GameObject::Create("Image", canvas);
  o->MakeRect();
  o->SetSizeDelta({40, 40});
  o->AddComponent<engine::Image>()->SetMaterial(std::make_shared<engine::Material>("NoSuchPass", "odd"));
}

struct Case {
  std::string name;
  std::function<void(Runtime&)> leave;  // in the first run
  std::function<void(Runtime&)> check;  // in a runtime made after it ended, at the same address
};

TEST(DrawRunEnd, ARuntimeAfterAnotherStartsWithNothingOfTheFirst) {
  Painter painter(64, 36);
  // Held outside the cases so that a system can outlive the runtime it was installed in.
  std::unique_ptr<RenderSystem> kept;
  const std::vector<Case> cases = {
      {"a material without a pass is reported again",
       [&](Runtime& rt) {
         RenderSystem system(painter);
         system.Install(rt);
         ImageWithoutItsPass();
         system.ComposeFrame();
         // The first compose may already have reported the missing pass; counting from zero shows
         // that the second one stays silent.
         Log::ResetCounts();
         system.ComposeFrame();
         ASSERT_EQ(Log::Count(LogLevel::Warning), 0) << "once per run";
       },
       [&](Runtime& rt) {
         RenderSystem system(painter);
         system.Install(rt);
         ImageWithoutItsPass();
         Log::ResetCounts();
         system.ComposeFrame();
         EXPECT_EQ(Log::Count(LogLevel::Warning), 1);
       }},
      {"a render system kept past its run leaves the next run's alone",
       [&](Runtime& rt) {
         kept = std::make_unique<RenderSystem>(painter);
         kept->Install(rt);
       },
       [&](Runtime& rt) {
         int frames = 0;
         rt.AddFrameHook(engine::FramePhase::Render, [&frames] { ++frames; });
         RenderSystem own(painter);
         own.Install(rt);
         const engine::TextMetrics* metrics = &engine::CurrentTextMetrics();
         // The first run's system is destroyed while the second run is live. Its cleanup must
         // touch neither the hook nor the metrics installed here, even though the hook ids and the
         // runtime's address can match its own.
         kept.reset();
         rt.RunFrames(2);
         EXPECT_EQ(frames, 2) << "the hook of the same id in this runtime stays";
         EXPECT_EQ(&engine::CurrentTextMetrics(), metrics) << "this run's metrics stay";
       }},
  };
  // An optional builds each runtime in the same storage, so the second has the first's address,
  // and anything remembered by address alone would mistake one for the other.
  std::optional<Runtime> rt;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt.emplace();
    c.leave(*rt);
    rt.reset();
    rt.emplace();
    c.check(*rt);
    rt.reset();
    // Does nothing if the check has already let go of the system; otherwise it keeps one from
    // reaching the next case.
    kept.reset();
  }
}

}  // namespace
