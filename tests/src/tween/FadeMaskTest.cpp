// Fade masks over the stage's layers: the fade-out and fade-in tweens, their
// stage-state entries, the pooled masks and what a loaded save rebuilds.
#include "tests/src/tween/TweenFixture.h"

namespace tweentest {
namespace {

using avg::ActionState;
using testsupport::LogCapture;

// FuncName 9 makes a fade-out and 8 a fade-in, as the factory table in TweenArgsTest.cpp shows.
// The fade-out text is compared letter for letter with its saved entry, "fadeout|" plus this text,
// so changing a token or the order here changes what the record is expected to hold.
const std::string kFadeOut3 = "Time:1 FuncName:9 ColorStr:#000000 Alpha:1 Layer:3 Imme:True";
const std::string kFadeIn3 = "Alpha:0 Time:1 FuncName:8 Layer:3";

// Follows one mask through its whole life: fetched for the fade-out, kept while the layer is
// covered, taken over by the fade-in, parked again and handed out a second time. The mask and
// image pointers stay usable after the fade-in because the pool parks the object and does not
// destroy it.
TEST_F(StageTweenTest, FadeOutThenFadeInOnLayer3LeaveNoMaskAndNoEntry) {
  // The later count of parked + 1 holds only if the fade-out had to make a new mask. Had it taken
  // a parked one, returning it would merely restore this number.
  const std::size_t parked = ParkedFadeMasks();
  auto out = Start(kFadeOut3);
  EXPECT_EQ(out->GetState(), ActionState::Running) << "a timed fade holds the task list";
  ASSERT_TRUE(fades->HasFadeMask(3));
  engine::GameObject* mask = fades->GetFadeMask(3);
  EXPECT_EQ(mask->Parent(), canvas->GetLayer(3)) << "the mask lies on its layer's node";
  EXPECT_EQ(mask->Parent()->Child(mask->Parent()->ChildCount() - 1), mask) << "after what the layer holds";
  engine::RawImage* image = FadeImage(3);
  ASSERT_NE(image, nullptr);
  EXPECT_FLOAT_EQ(image->GetColor().a, 0) << "the mask starts transparent";

  // The bounds are wide on purpose of the check: they show that the fade is under way, not which
  // curve it follows. The curve itself is compared in SkipRuleTest.cpp.
  Advance(*out, 0.5f);
  EXPECT_GT(image->GetColor().a, 0.1f);
  EXPECT_LT(image->GetColor().a, 1.0f);
  EXPECT_FALSE(record->HasFadeOutCommandInfo(3)) << "a save during the fade does not hold it";
  EXPECT_EQ(Counted(), 0);

  ASSERT_TRUE(RunToEnd(*out));
  EXPECT_EQ(Counted(), 1) << "the command reports once";
  EXPECT_FLOAT_EQ(image->GetColor().a, 1);
  EXPECT_FLOAT_EQ(image->GetColor().r, 0);
  EXPECT_TRUE(record->HasFadeOutCommandInfo(3));
  EXPECT_TRUE(Contains(List(), "fadeout|" + kFadeOut3));
  EXPECT_TRUE(fades->HasFadeMask(3)) << "the mask stays";

  auto in = Start(kFadeIn3);
  EXPECT_EQ(fades->GetFadeMask(3), mask) << "the fade-in takes the layer's mask";
  Advance(*in, 0.5f);
  // Until the fade-in ends, the record still describes the covered layer, so a save made at this
  // point replays as a full fade-out.
  EXPECT_TRUE(record->HasFadeOutCommandInfo(3)) << "the entry stays until the mask is clear";
  ASSERT_TRUE(RunToEnd(*in));
  EXPECT_EQ(Counted(), 2);
  EXPECT_FALSE(fades->HasFadeMask(3));
  EXPECT_EQ(fades->MaskCount(), 0u);
  EXPECT_FALSE(record->HasFadeOutCommandInfo(3));
  EXPECT_TRUE(MaskEntries().empty());
  EXPECT_EQ(ParkedFadeMasks(), parked + 1) << "the mask went back to the pool";
  // The fade-out left red at 0, so 1 can only come from the reset. Alpha is already 0 from the
  // fade-in, and the reset leaves it alone.
  EXPECT_EQ(image->GetColor().r, 1) << "reset to white on its way back";
  EXPECT_EQ(image->GetColor().a, 0) << "with its alpha kept";

  // The pool hands the same object out again.
  auto again = Start(kFadeOut3);
  EXPECT_EQ(fades->GetFadeMask(3), mask);
  EXPECT_EQ(ParkedFadeMasks(), parked);
}

// Three commands on two layers: the third finds the mask of layer 3 and reuses it, so both the
// masks and the recorded entries number two, not three.
TEST_F(StageTweenTest, OneMaskPerLayer) {
  auto a = Start("Time:0 FuncName:9 Alpha:1 Layer:3");
  auto b = Start("Time:0 FuncName:9 Alpha:1 Layer:-1");
  auto c = Start("Time:0 FuncName:9 Alpha:0.5 Layer:3");
  ASSERT_TRUE(RunToEnd(*a));
  ASSERT_TRUE(RunToEnd(*b));
  ASSERT_TRUE(RunToEnd(*c));
  EXPECT_EQ(fades->MaskCount(), 2u);
  EXPECT_NE(fades->GetFadeMask(3), fades->GetFadeMask(-1));
  EXPECT_EQ(record->Record()->FadeOutCommandDic.Size(), 2u);
  fades->RemoveAllFadeMask();
  EXPECT_EQ(fades->MaskCount(), 0u);
}

// The mask takes its size from the scale of the main camera's node when the fade starts, so each
// row sets the scale first and reads the size before the fade is run to its end.
TEST_F(StageTweenTest, AFadeMaskGrowsOverAZoomedOutStage) {
  engine::GameObject* node = canvas->MainCameraTransf();
  ASSERT_NE(node, nullptr);
  struct Case {
    engine::Vec3 scale;
    engine::Vec2 size;  // in screens
  };
  // Half scale on both axes expects 2 screens each way, 2560 x 1440, which is the 1 / 0.5 needed
  // to fill the view. The uneven scale and the unscaled node both expect 3 screens, 3840 x 2160.
  const Case cases[] = {{{0.5f, 0.5f, 1}, {2, 2}}, {{0.5f, 1, 1}, {3, 3}}, {{1, 1, 1}, {3, 3}}};
  for (const Case& c : cases) {
    node->SetLocalScale(c.scale);
    auto out = Start("Time:0 FuncName:9 Alpha:1 Layer:2");
    engine::GameObject* mask = fades->GetFadeMask(2);
    EXPECT_FLOAT_EQ(mask->SizeDelta().x, c.size.x * 1280) << c.scale.x << "," << c.scale.y;
    EXPECT_FLOAT_EQ(mask->SizeDelta().y, c.size.y * 720) << c.scale.x << "," << c.scale.y;
    ASSERT_TRUE(RunToEnd(*out));
    // Without this the next row would get the mask that still lies on layer 2, not one fetched
    // anew.
    fades->RemoveFadeMask(2);
  }
  node->SetLocalScale({1, 1, 1});
}

// Scale and position are moved off neutral first so that the reset has something to undo. The
// colour starts as pure red, so the green and blue checks are the ones that prove the return to
// white; alpha must stay at 0.4.
TEST_F(StageTweenTest, ResetPutsAMaskBackToNeutral) {
  auto out = Start("Time:0 FuncName:9 ColorStr:#ff0000 Alpha:0.4 Layer:3");
  ASSERT_TRUE(RunToEnd(*out));
  engine::GameObject* mask = fades->GetFadeMask(3);
  mask->SetLocalScale({2, 2, 1});
  mask->SetLocalPosition({5, 6, 7});
  auto* component = mask->GetComponent<avg::UIFadeMask>();
  ASSERT_NE(component, nullptr);
  component->Reset();
  EXPECT_EQ(mask->LocalScale().x, 1);
  EXPECT_EQ(mask->LocalPosition().y, 0);
  engine::Color c = avg::UIFadeMask::ImageOf(mask)->GetColor();
  EXPECT_FLOAT_EQ(c.a, 0.4f);
  EXPECT_EQ(c.r, 1);
  EXPECT_EQ(c.g, 1);
  EXPECT_EQ(c.b, 1);

  // Without an "Image" child only the placement is reset.
  engine::GameObject* bare = engine::GameObject::Create("Bare", canvas->GetLayer(0));
  auto* plain = bare->AddComponent<avg::UIFadeMask>();
  EXPECT_EQ(avg::UIFadeMask::Instance(), plain) << "the newest mask is the instance";
  bare->SetLocalScale({3, 3, 3});
  plain->Reset();
  EXPECT_EQ(bare->LocalScale().z, 1);
}

TEST_F(StageTweenTest, ASavedFadeOutIsRebuiltFaded) {
  auto out = Start(kFadeOut3);
  ASSERT_TRUE(RunToEnd(*out));
  std::vector<std::string> saved = MaskEntries();
  ASSERT_EQ(saved.size(), 1u);

  // A load: the stage and the record are torn down, then the list replays.
  fades->RemoveAllFadeMask();
  // Mask and entry both have to go before the replay. A mask left on layer 3 would already show
  // alpha 1, and an entry left in the record would satisfy the last comparison without any replay.
  record->ClearCommand();
  ASSERT_FALSE(fades->HasFadeMask(3));
  const std::string& entry = saved[0];
  // The first bar ends the entry's name. Later bars may belong to the tween text, as in
  // "FuncName:9|9", so the entry must not be split at each one.
  const std::size_t bar = entry.find('|');
  ASSERT_EQ(entry.substr(0, bar), "fadeout");
  auto replay = Start(entry.substr(bar + 1));
  ASSERT_TRUE(RunToEnd(*replay));
  ASSERT_NE(FadeImage(3), nullptr);
  EXPECT_FLOAT_EQ(FadeImage(3)->GetColor().a, 1) << "the layer shows faded out";
  EXPECT_EQ(MaskEntries(), saved) << "and the record holds the same entry again";
}

// The slide lies on layer 5 and the fade-in names layer 2, so the slide is ended although the
// layers differ. The three checks after Start come before any time has passed: the exchange of
// masks belongs to the start of the fade-in, not to its end.
TEST_F(StageTweenTest, AFadeInOnALayerWithoutMaskEndsACoveringSlide) {
  auto slide = Start("Time:0 SlideDir:Right FuncName:7 ColorStr:#000000 Alpha:1 Layer:5");
  ASSERT_TRUE(RunToEnd(*slide));
  ASSERT_NE(slides->GetCurSlideMask(), nullptr);
  ASSERT_TRUE(record->HasCommandInfo(avg::ENUM_SAVE_COMMAND::SlideTween));

  auto in = Start("Alpha:0 Time:0.5 FuncName:8 Layer:2");
  EXPECT_EQ(slides->GetCurSlideMask(), nullptr) << "the slide mask goes at once";
  EXPECT_FALSE(record->HasCommandInfo(avg::ENUM_SAVE_COMMAND::SlideTween));
  EXPECT_TRUE(fades->HasFadeMask(2)) << "a fresh mask fades from its own colour";
  ASSERT_TRUE(RunToEnd(*in));
  EXPECT_FALSE(fades->HasFadeMask(2));
  EXPECT_EQ(Counted(), 2);
}

}  // namespace
}  // namespace tweentest
