// Slide masks: a slide-out covers the stage and records its text, a slide-in
// takes the same mask off again and returns it to the pool.
#include "src/stage/tweens/SlideTween.h"
#include "src/stage/masks/UISlideMask.h"
#include "tests/src/tween/TweenFixture.h"

namespace tweentest {
namespace {

using avg::ActionState;
using avg::ENUM_SAVE_COMMAND;

// FuncName 7 is the slide-out and 6 the slide-in. The slide-out text must match its saved entry
// exactly, so its tokens are not free to be reordered.
const std::string kSlideOut = "Time:1.5 SlideDir:Right FuncName:7 ColorStr:#000000 Alpha:1 Layer:5";
const std::string kSlideIn = "Time:1 SlideDir:Left FuncName:6 Layer:5";

// A slide mask is two nodes: the root, which travels, and the image below it, which carries the
// size and the turn. The test keeps both pointers and so can tell that the slide-in moves the same
// mask that the slide-out brought.
TEST_F(StageTweenTest, SlideOutRightThenSlideInLeftUseOneMask) {
  const std::size_t parked = ParkedSlideMasks();
  auto out = Start(kSlideOut);
  EXPECT_EQ(out->GetState(), ActionState::Running);
  engine::GameObject* image = slides->GetCurSlideMask();
  ASSERT_NE(image, nullptr);
  engine::GameObject* root = image->Parent();
  EXPECT_EQ(root->Parent(), canvas->GetLayer(5));
  EXPECT_FLOAT_EQ(root->AnchoredPosition().x, -1.5f * 1280) << "it starts off the stage";
  EXPECT_FLOAT_EQ(image->SizeDelta().x, 2 * 1280);
  Advance(*out, 0.75f);
  EXPECT_FALSE(record->HasCommandInfo(ENUM_SAVE_COMMAND::SlideTween)) << "recorded only once it covers";
  ASSERT_TRUE(RunToEnd(*out));
  EXPECT_EQ(Counted(), 1);
  // Take a stage from -640 to 640 and an image centred on its root: 2560 wide, it spans -3200 to
  // -640 at the start, just outside the left edge, and -640 to 1920 at rest, covering the whole
  // width.
  EXPECT_FLOAT_EQ(root->AnchoredPosition().x, 0.5f * 1280) << "at rest covering the stage";
  EXPECT_TRUE(Contains(List(), "SlideTween|" + kSlideOut)) << "the entry holds exactly the command's text";
  EXPECT_EQ(slides->QueueCount(), 1u);

  auto in = Start(kSlideIn);
  EXPECT_EQ(slides->GetCurSlideMask(), image) << "the slide-in takes the covering mask";
  // The slide-in Left starts at 0.5 * 1280 = 640, the very place where the slide-out Right rests,
  // so the handover makes no visible jump.
  EXPECT_FLOAT_EQ(root->AnchoredPosition().x, 0.5f * 1280) << "laid out again for its own way";
  EXPECT_NEAR(image->Euler().z, 0, 1e-3) << "the slide-in Left lies unturned";
  ASSERT_TRUE(RunToEnd(*in));
  EXPECT_EQ(Counted(), 2);
  EXPECT_EQ(slides->QueueCount(), 0u);
  EXPECT_EQ(slides->GetCurSlideMask(), nullptr);
  EXPECT_FALSE(record->HasCommandInfo(ENUM_SAVE_COMMAND::SlideTween));
  EXPECT_EQ(ParkedSlideMasks(), parked + 1) << "one mask used, back in the pool";
}

// Slide-out takes only the width, so its vertical ways also run in multiples of 1280: Up goes from
// -1920 to 640. Slide-in takes the height too: Up goes from -0.5 * 720 = -360 to 1.5 * 720 = 1080.
TEST_F(StageTweenTest, SlideLayoutsByDirection) {
  const float w = 1280, h = 720;
  struct Case {
    avg::TweenDirection dir;
    avg::SlideLayout out, in;
  };
  using D = avg::TweenDirection;
  // In the vertical rows the image is turned by 90 degrees, so the first number of its size lies
  // along the way it travels. None and Fade are no slide directions and give a layout of zeros.
  const Case cases[] = {
      {D::Up, {{2 * w, w}, 90, {0, -1.5f * w}, {0, 0.5f * w}}, {{2 * h, w}, -90, {0, -0.5f * h}, {0, 1.5f * h}}},
      {D::Right, {{2 * w, w}, 0, {-1.5f * w, 0}, {0.5f * w, 0}}, {{2 * w, h}, 180, {-0.5f * w, 0}, {1.5f * w, 0}}},
      {D::Down, {{2 * w, w}, -90, {0, 1.5f * w}, {0, -0.5f * w}}, {{2 * h, w}, 90, {0, 0.5f * h}, {0, -1.5f * h}}},
      {D::Left, {{2 * w, w}, 180, {1.5f * w, 0}, {-0.5f * w, 0}}, {{2 * w, h}, 0, {0.5f * w, 0}, {-1.5f * w, 0}}},
      {D::None, {}, {}},
      {D::Fade, {}, {}},
  };
  // Exact comparison works here because products such as 1.5 * 1280 = 1920 have no rounding error
  // in a float.
  auto same = [](const avg::SlideLayout& a, const avg::SlideLayout& b) {
    return a.size.x == b.size.x && a.size.y == b.size.y && a.angle == b.angle && a.from.x == b.from.x &&
           a.from.y == b.from.y && a.to.x == b.to.x && a.to.y == b.to.y;
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(same(avg::SlideOutTween::Layout(c.dir, w), c.out)) << static_cast<int>(c.dir);
    EXPECT_TRUE(same(avg::SlideInTween::Layout(c.dir, w, h), c.in)) << static_cast<int>(c.dir);
  }
}

TEST_F(StageTweenTest, ASlideInWithoutSlideMaskRemovesTheLayersFadeMask) {
  auto fade = Start("Time:0 FuncName:9 ColorStr:#000000 Alpha:1 Layer:5");
  ASSERT_TRUE(RunToEnd(*fade));
  ASSERT_TRUE(record->HasFadeOutCommandInfo(5));
  // With no slide mask queued, the slide-in has to bring its own. The layer's fade mask and its
  // entry go at the start, before any time passes; left in place, the fade mask would keep the
  // layer covered after the slide has gone.
  auto in = Start(kSlideIn);
  EXPECT_FALSE(fades->HasFadeMask(5)) << "the fade mask goes";
  EXPECT_FALSE(record->HasFadeOutCommandInfo(5)) << "with its entry";
  ASSERT_NE(slides->GetCurSlideMask(), nullptr) << "a new slide mask covers and travels off";
  ASSERT_TRUE(RunToEnd(*in));
  EXPECT_EQ(slides->QueueCount(), 0u);
  EXPECT_TRUE(MaskEntries().empty());
}

TEST_F(StageTweenTest, TwoSlideOutsQueueTwoMasks) {
  auto a = Start("Time:0 SlideDir:Up FuncName:7 ColorStr:#000000 Alpha:1 Layer:5");
  auto b = Start("Time:0 SlideDir:Down FuncName:7 ColorStr:#ffffff Alpha:1 Layer:4");
  ASSERT_TRUE(RunToEnd(*a));
  ASSERT_TRUE(RunToEnd(*b));
  EXPECT_EQ(slides->QueueCount(), 2u);
  // The current mask is the front of the queue, not the newest one. The slide-in takes this one
  // off, and the mask of the second slide-out moves up.
  engine::GameObject* oldest = slides->GetCurSlideMask();
  auto in = Start("Time:0 SlideDir:Left FuncName:6 Layer:5");
  ASSERT_TRUE(RunToEnd(*in));
  EXPECT_EQ(slides->QueueCount(), 1u);
  EXPECT_NE(slides->GetCurSlideMask(), oldest) << "the oldest went first";
  slides->RemoveSlideMask();
  EXPECT_EQ(slides->QueueCount(), 0u);
  slides->RemoveSlideMask();  // nothing left: nothing happens
}

}  // namespace
}  // namespace tweentest
