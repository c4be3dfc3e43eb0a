// Drawing on demand: a frame is recorded only when something reads it, and
// then shows the stage as it stands.
#include <gtest/gtest.h>

#include <string>

#include "engine/canvas/Text.h"
#include "engine/render/TextRenderer.h"
#include "tests/engine/draw/DrawFixture.h"

using namespace rendertest;
using engine::GameObject;

namespace {

class render_OnDemand : public DrawTest {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) rt->Step(1.0 / 30.0);
  }
};

TEST_F(render_OnDemand, FramesNobodyReadsAreNotDrawnAndAReadDrawsTheStageAsItStands) {
  system->SetRecordOnDemand(true);
  GameObject* canvas = Overlay();
  engine::Image* box = Img(canvas, "Box", 0, 0, 40, 40, kRed);
  // A text that changes every frame would be rendered anew in every drawn frame.
  auto* text = Box(canvas, "T", 0, 60, 200, 40)->AddComponent<engine::Text>();
  const std::uint64_t rendersBefore = engine::TextRenderer::Shared().RenderCount();
  for (int i = 0; i < 5; ++i) {
    text->SetText("frame " + std::to_string(i));
    Frames(1);
  }
  EXPECT_EQ(engine::TextRenderer::Shared().RenderCount(), rendersBefore) << "no frame was read, none was drawn";
  EXPECT_EQ(painter->ComposeCount(), 0u);

  Expect(0, 0, kRed, "a read draws the frame first");
  box->SetColor(kGreen);
  Frames(1);
  Expect(0, 0, kGreen, "the next frame read shows the change");
  // Reading the same frame twice draws it once.
  const std::uint64_t renders = engine::TextRenderer::Shared().RenderCount();
  Expect(0, 0, kGreen, "read again");
  EXPECT_EQ(engine::TextRenderer::Shared().RenderCount(), renders);
}

TEST_F(render_OnDemand, OffDrawsEveryFrameAndTheSystemGoingLeavesThePainterSafe) {
  GameObject* canvas = Overlay();
  Img(canvas, "Box", 0, 0, 40, 40, kBlue);
  auto* text = Box(canvas, "T", 0, 60, 200, 40)->AddComponent<engine::Text>();
  system->SetRecordOnDemand(true);
  system->SetRecordOnDemand(false);
  const std::uint64_t before = engine::TextRenderer::Shared().RenderCount();
  for (int i = 0; i < 3; ++i) {
    text->SetText("every " + std::to_string(i));
    Frames(1);
  }
  // Without a font file nothing renders at all; with one, each frame did.
  if (engine::TextRenderer::Shared().RenderCount() != before) {
    EXPECT_EQ(engine::TextRenderer::Shared().RenderCount(), before + 3);
  }
  Expect(0, 0, kBlue, "drawn in its frame");

  system->SetRecordOnDemand(true);
  Frames(1);
  system.reset();
  // The stale frame has no recorder any more: a read composes what was drawn.
  Expect(0, 0, kBlue, "the last drawn frame");
}

}  // namespace
