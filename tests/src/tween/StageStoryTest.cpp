// Fades and slides as a story plays them: the script's calls queue tween
// commands, the task list runs them over the packed sample's stage, and the
// drawn frame shows the layer covered and uncovered again.
#include <filesystem>

#include "engine/render/Painter.h"
#include "src/stage/masks/FadeMaskPoolSystem.h"
#include "src/stage/masks/SlideMaskPoolSystem.h"
#include "tests/src/stage/StageFixture.h"

namespace tweentest {
namespace {

using avg::ENUM_SPEEDMODE;

// Reaches the mask pools through the running game's systems and judges the result by the drawn
// picture, so these tests cover the way from script call to pixel.
class StageStoryTest : public stagetest::StageSceneTest {
 protected:
  avg::FadeMaskPoolSystem* Fades() const { return avg::GameEntry::GameSystem()->FadeMaskPoolSystem(); }
  avg::SlideMaskPoolSystem* Slides() const { return avg::GameEntry::GameSystem()->SlideMaskPoolSystem(); }
  // Draws a frame before reading, so the pixel at the middle of the 1280 x 720 picture shows the
  // latest state. That frame also moves the story on, which matters when a fade is in progress.
  engine::Color Centre() {
    rt->RunFrames(1);
    return display->Frame().ReadPixel(640, 360);
  }
  // Runs from 0 for black to 3 for white; alpha is left out.
  static float Brightness(const engine::Color& c) { return c.r + c.g + c.b; }
};

TEST_F(StageStoryTest, AFadeToBlackBetweenScenesCoversTheStageAndClearsAgain) {
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  const engine::Color day = Centre();
  ASSERT_GT(Brightness(day), 0.5f) << "the day background shows";

  // Queues both fades and starts the list separately, so that the test drives the frames itself
  // and can stop between the two fades to look at the covered stage.
  Call("Helper.FadeOut(1, '#000000', 1, 3)\nHelper.Batch()\nHelper.FadeIn(0, 1, '', 3)\nHelper.Batch()");
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return Fades()->HasFadeMask(3); }, 60));
  // The entry is written only once the mask has reached its full alpha, which makes it the signal
  // that the stage is black. The pixel must be read at once, since the fade-in follows in the same
  // list.
  ASSERT_TRUE(RunUntil([&] { return ListOf("fadeout").size() == 1; }, 120)) << "the fade-out ends and is recorded";
  const engine::Color black = Centre();
  EXPECT_LT(Brightness(black), 0.05f) << "the stage is black";
  const std::string shot = (std::filesystem::path(root) / "faded.png").string();
  EXPECT_TRUE(display->SaveScreenshot(shot));
  ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 200));
  const engine::Color again = Centre();
  EXPECT_NEAR(Brightness(again), Brightness(day), 0.05f) << "the fade-in shows the stage again";
  EXPECT_FALSE(Fades()->HasFadeMask(3));
  EXPECT_TRUE(ListOf("fadeout").empty());
}

// Compares the brightness after the slide-in with the one measured before the slide-out, so the
// test does not depend on the exact colours of the background.
TEST_F(StageStoryTest, ASlideCoversTheStageAndTravelsOff) {
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  const engine::Color day = Centre();
  ASSERT_TRUE(Play("Helper.SlideOut(0.5, 'Right', '#000000', 1, 5)\nHelper.Batch()"));
  EXPECT_LT(Brightness(Centre()), 0.05f) << "the slide mask covers the stage";
  EXPECT_EQ(ListOf("SlideTween").size(), 1u);
  ASSERT_TRUE(Play("Helper.SlideIn(0.5, 'Left', '', 5)\nHelper.Batch()"));
  EXPECT_NEAR(Brightness(Centre()), Brightness(day), 0.05f);
  EXPECT_TRUE(ListOf("SlideTween").empty());
  EXPECT_EQ(Slides()->QueueCount(), 0u);
}

// The four fades and slides last 5 seconds each, 20 seconds when run over their time, yet the
// whole list has to finish in fewer than 40 frames. What stays is the slide on layer 5 and the
// half fade on layer 1; the fade on layer 3 was cleared by its own fade-in.
TEST_F(StageStoryTest, UnderTheForcedSkipEveryFadeAndSlideEndsInItsCommandsStart) {
  SetSpeedMode(ENUM_SPEEDMODE::SpeedForce);
  int frames = 0;
  Call("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()\n"
       "Helper.FadeOut(5, '#000000', 1, 3)\nHelper.Batch()\nHelper.FadeIn(0, 5, '', 3)\nHelper.Batch()\n"
       "Helper.SlideOut(5, 'Up', '#000000', 1, 5)\nHelper.Batch()\nHelper.FadeOut(5, '#203040', 0.5, 1)\nHelper.Batch()");
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 100, &frames)) << "ten seconds of fades in a few frames";
  EXPECT_LT(frames, 40);
  EXPECT_EQ(ListOf("SlideTween").size(), 1u);
  ASSERT_EQ(ListOf("fadeout").size(), 1u);
  // The script call passes time, colour, alpha and layer in that order. The function id and
  // "Imme:True" are not among its arguments; they are added on the way to the tween text.
  EXPECT_EQ(ListOf("fadeout")[0], "fadeout|Time:5 FuncName:9 ColorStr:#203040 Alpha:0.5 Layer:1 Imme:True");
  EXPECT_FALSE(Fades()->HasFadeMask(3));
  EXPECT_TRUE(Fades()->HasFadeMask(1));
  SetSpeedMode(ENUM_SPEEDMODE::Normal);
}

}  // namespace
}  // namespace tweentest
