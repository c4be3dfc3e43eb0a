// What a transition shows while it runs: a picture's group comes to the top
// only once the picture has faded in (so a background coming in under a
// covering slide leaves the black on top, and one replacing another does not
// show the old one alone), a fade to black only darkens (also with a mask
// that comes back from the pool white), and a stage being rebuilt from a save
// stays out of sight until its own show step.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/Painter.h"
#include "src/stage/StageRestoredAction.h"
#include "src/stage/pictures/BGCreateAction.h"
#include "tests/src/stage/StageFixture.h"

namespace stagetest {
namespace {

// The group drawn last under "BcMgr" (the item's node leaves it while the
// item stands on a layer, so the groups are not always four).
std::string TopGroup(const avg::BackCanvasComponent& canvas) {
  engine::GameObject* base = canvas.BaseTransf();
  return base && base->ChildCount() > 0 ? base->Child(base->ChildCount() - 1)->Name() : std::string();
}

bool Black(const engine::Color& c) { return c.r < 0.03f && c.g < 0.03f && c.b < 0.03f; }
// The sky of the day picture at the top of the frame.
bool DaySky(const engine::Color& c) { return c.b > 0.8f; }

struct CoverCase {
  const char* args;     // the day background's script arguments
  bool dayOnTopAtEnd;   // its group comes over the black once it has faded in
};

class CoveredBackgroundTest : public StageSceneTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoveredBackgroundTest, ABackgroundFadingInUnderACoveringSlideLeavesTheBlackOnTopUntilItIsIn) {
  const CoverCase c = GetParam();
  ASSERT_TRUE(Play("Helper.BGSet('bg_night', 0, '')\nHelper.Batch()\n"
                   "Helper.SlideOut(0.2, 'Right', '#000000', 1, -2001)\nHelper.Batch()"));
  rt->RunFrames(1);
  engine::Painter& frame = display->Frame();
  ASSERT_TRUE(Black(frame.ReadPixel(640, 8))) << "the slide covers the night";

  Call(std::string("Helper.BGSet('bg_day', 1, '") + c.args + "')\nHelper.Batch()");
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return BGAlpha(2) >= 0.3f; }, 200));
  for (int i = 0; i < 8 && BGAlpha(2) < 0.9f; ++i) {
    SCOPED_TRACE(BGAlpha(2));
    rt->RunFrames(1);
    EXPECT_TRUE(Black(frame.ReadPixel(640, 8))) << "the black stays over the fading picture";
    EXPECT_TRUE(Black(frame.ReadPixel(100, 300)));
    EXPECT_EQ(TopGroup(*canvas), "layerMgr");
  }
  ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 200));
  rt->RunFrames(1);
  EXPECT_EQ(DaySky(frame.ReadPixel(640, 8)), c.dayOnTopAtEnd);
  EXPECT_EQ(Black(frame.ReadPixel(640, 8)), !c.dayOnTopAtEnd);
  EXPECT_EQ(TopGroup(*canvas), c.dayOnTopAtEnd ? "bgMgr" : "layerMgr");
}

INSTANTIATE_TEST_SUITE_P(Flags, CoveredBackgroundTest,
                         ::testing::Values(CoverCase{"", true}, CoverCase{"isadjustlayer:false", false}));

TEST_F(StageSceneTest, EachPictureBringsItsGroupToTheTopOnlyOnceItHasFadedIn) {
  struct Case {
    const char* kind;
    const char* call;
    int startTop;          // the group on top before the fade
    int endTop;            // and once the picture is in
    const char* endGroup;  // the last sibling under BcMgr then
  };
  const Case cases[] = {
      {"foreground", "Helper.FGSet('fg_rain', 1)", 2, 1, "fgMgr"},
      {"item", "Helper.ItemAppAll('item_ledger', -2, 1)", 0, 2, "layerMgr"},
      {"background", "Helper.BGSet('bg_day', 1, '')", 2, 0, "bgMgr"},
      {"background kept under the layers", "Helper.BGSet('bg_village', 1, 'isadjustlayer:false')", 2, 2, "layerMgr"},
  };
  const Texts groups = {"bgMgr", "fgMgr", "layerMgr"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    canvas->Reset();
    canvas->UpdateChildLayer(c.startTop);
    const std::string startGroup = groups[static_cast<std::size_t>(c.startTop)];
    Call(std::string(c.call) + "\nHelper.Batch()");
    module->StartAction();
    auto fading = [&] {
      engine::RawImage* img = std::string(c.kind) == "foreground" ? canvas->FgMgr()->FGImg()
                              : std::string(c.kind) == "item"     ? canvas->ItemMgr()->ItemImg()
                                                                  : BG(Backgrounds()->BGSeed);
      return img && img->GetTexture() && img->Alpha() > 0.3f && img->Alpha() < 0.8f;
    };
    ASSERT_TRUE(RunUntil(fading, 200));
    EXPECT_EQ(canvas->CurTopChild, c.startTop) << "half-way in";
    EXPECT_EQ(TopGroup(*canvas), startGroup) << "half-way in";
    ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 200));
    EXPECT_EQ(canvas->CurTopChild, c.endTop);
    EXPECT_EQ(TopGroup(*canvas), c.endGroup);
    EXPECT_EQ(ListOf("AdjustLayer"), (Texts{"AdjustLayer|layer:" + std::to_string(c.endTop)}));
  }
}

TEST_F(StageSceneTest, EveryFadeToBlackOnlyDarkensTheStageAlsoWithAMaskBackFromThePool) {
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  rt->RunFrames(1);
  engine::Painter& frame = display->Frame();
  const engine::Color day = frame.ReadPixel(640, 8);
  ASSERT_TRUE(DaySky(day));
  // The first fade takes a new mask, the second the one the fade-in gave back.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Call("Helper.FadeOut(0.5, '#000000', 1, -2001)\nHelper.Batch()");
    module->StartAction();
    float last = day.r + day.g + day.b;
    int frames = 0;
    while (!ListDone() && frames++ < 60) {
      rt->RunFrames(1);
      const engine::Color c = frame.ReadPixel(640, 8);
      EXPECT_LE(c.r, day.r + 0.01f);
      EXPECT_LE(c.g, day.g + 0.01f);
      EXPECT_LE(c.b, day.b + 0.01f);
      EXPECT_LE(c.r + c.g + c.b, last + 0.01f) << "frame " << frames << " is lighter than the one before";
      last = c.r + c.g + c.b;
    }
    ASSERT_TRUE(ListDone());
    rt->RunFrames(1);
    EXPECT_TRUE(Black(frame.ReadPixel(640, 8)));
    ASSERT_TRUE(Play("Helper.FadeIn(0, 0.2, '', -2001)\nHelper.Batch()"));
    rt->RunFrames(1);
    EXPECT_TRUE(DaySky(frame.ReadPixel(640, 8))) << "the fade-in lifts the black";
  }
}

TEST_F(StageSceneTest, AStageHiddenUntilRestoredDrawsNothingUntilItsOwnShowStep) {
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  rt->RunFrames(1);
  engine::Painter& frame = display->Frame();
  ASSERT_TRUE(DaySky(frame.ReadPixel(640, 8)));

  const int first = canvas->HideUntilRestored();
  rt->RunFrames(1);
  EXPECT_TRUE(Black(frame.ReadPixel(640, 8)));
  EXPECT_EQ(BGAlpha(1), 1.0f) << "hidden, not changed";
  const int second = canvas->HideUntilRestored();
  canvas->ShowRestored(first);
  rt->RunFrames(1);
  EXPECT_TRUE(Black(frame.ReadPixel(640, 8))) << "an older hide's step shows nothing";
  canvas->ShowRestored(second);
  rt->RunFrames(1);
  EXPECT_TRUE(DaySky(frame.ReadPixel(640, 8)));

  // The step at the end of the rebuilt commands: the pictures before it come
  // in out of sight, and all show in the frame it runs.
  std::unique_ptr<avg::StageRestoredAction> shown = avg::StageRestoredAction::HideStage();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(canvas->HiddenUntilRestored());
  Call("");
  module->AddActionByTrim(std::make_unique<avg::BGCreateAction>(
      "bg_night+image/bg/common+1+0+0+1280+720+1+0+1+1+8+0+1280+720+Bg"));
  module->AddActionByTrim(std::move(shown));
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return BGAlpha(0) == 1.0f; }, 200));
  rt->RunFrames(1);
  if (canvas->HiddenUntilRestored()) {
    EXPECT_TRUE(Black(frame.ReadPixel(640, 8))) << "the night is in, not yet shown";
  }
  ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 200));
  rt->RunFrames(1);
  EXPECT_FALSE(canvas->HiddenUntilRestored());
  const engine::Color night = frame.ReadPixel(640, 8);
  EXPECT_FALSE(Black(night));
  EXPECT_FALSE(DaySky(night));

  // A cleared stage has nothing being rebuilt.
  canvas->HideUntilRestored();
  canvas->Reset();
  EXPECT_FALSE(canvas->HiddenUntilRestored());
}

}  // namespace
}  // namespace stagetest
