// A loaded save rebuilds the masks: the saved list's "fadeout" and
// "SlideTween" entries go through the replay plan and the command factory
// and cover the stage again, in every speed mode.
#include "src/stage/StageActions.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/story/runner/ActionFactory.h"
#include "tests/src/tween/TweenFixture.h"

namespace tweentest {
namespace {

using avg::ENUM_SPEEDMODE;

TEST_F(StageTweenTest, ALoadedSaveShowsItsFadedLayerAndSlideAgain) {
  auto fade = Start("Time:1 FuncName:9 ColorStr:#102030 Alpha:0.8 Layer:3 Imme:True");
  auto slide = Start("Time:1.5 SlideDir:Right FuncName:7 ColorStr:#000000 Alpha:1 Layer:5");
  ASSERT_TRUE(RunToEnd(*fade));
  ASSERT_TRUE(RunToEnd(*slide));
  const std::vector<std::string> saved = List();
  const std::vector<std::string> savedMasks = MaskEntries();
  ASSERT_EQ(savedMasks.size(), 2u);

  avg::ActionFactory factory;
  avg::RegisterStageActions(factory);
  for (ENUM_SPEEDMODE mode : {ENUM_SPEEDMODE::Normal, ENUM_SPEEDMODE::SpeedForce}) {
    // The load tears the stage and the record down, then replays the list.
    fades->RemoveAllFadeMask();
    slides->RemoveSlideMask();
    canvas->Reset();
    record->ClearCommand();
    ASSERT_EQ(fades->MaskCount(), 0u);
    ASSERT_EQ(slides->QueueCount(), 0u);
    SetMode(mode);
    std::vector<std::unique_ptr<avg::ActionBase>> steps;
    for (const avg::SaveCommandReplayStep& step : avg::PlanSaveCommandReplay(saved)) {
      std::unique_ptr<avg::ActionBase> action = factory.Create(step.ClassName, step.Text);
      ASSERT_NE(action, nullptr) << step.ClassName;
      action->Do();
      steps.push_back(std::move(action));
    }
    for (auto& action : steps)
      if (auto* tween = dynamic_cast<avg::TweenAction*>(action.get())) {
        ASSERT_TRUE(RunToEnd(*tween));
      }
    ASSERT_NE(FadeImage(3), nullptr);
    EXPECT_FLOAT_EQ(FadeImage(3)->GetColor().a, 0.8f) << "the layer shows faded";
    ASSERT_NE(slides->GetCurSlideMask(), nullptr);
    EXPECT_FLOAT_EQ(slides->GetCurSlideMask()->Parent()->AnchoredPosition().x, 640) << "the slide covers again";
    EXPECT_EQ(MaskEntries(), savedMasks) << "and both are recorded again";
  }
  SetMode(ENUM_SPEEDMODE::Normal);
}

}  // namespace
}  // namespace tweentest
