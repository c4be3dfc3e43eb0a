// The script-made frame animation in the story module's task list: it asks
// for its sheet before it runs and runs only once the sheet has arrived or
// failed, so the picture is never made without a texture that could be had;
// it reports its end to its batch once.
#include <gtest/gtest.h>

#include "src/stage/objects/AnimManager.h"
#include "src/stage/objects/ScriptObjectCommands.h"
#include "src/story/runner/AVGActionManager.h"
#include "tests/src/stage/StageFixture.h"

namespace stagetest {
namespace {

TEST_F(StageSceneTest, AnAnimationCommandRunsOnlyOnceItsSheetHasArrivedOrFailed) {
  auto owned = std::make_unique<avg::AnimCreateAction>("name:lamp path:image/bg/nosuchsheet frames:4 w:16 h:16");
  avg::AnimCreateAction* act = owned.get();
  EXPECT_EQ(act->GetLoadingState(), avg::LoadingState::NotLoading) << "a sheet to load: not ready yet";
  avg::AVGActionManager list;
  list.AddTask(std::move(owned));
  bool ranBeforeLoaded = false;
  for (int i = 0; i < 60 && act->GetState() != avg::ActionState::Complete; ++i) {
    const bool loaded = act->GetLoadingState() == avg::LoadingState::Complete;
    list.Update(1.0f / 30);
    if (act->GetState() == avg::ActionState::Complete && !loaded) ranBeforeLoaded = true;
    rt->RunFrames(1);
  }
  ASSERT_EQ(act->GetState(), avg::ActionState::Complete);
  EXPECT_FALSE(ranBeforeLoaded);
  EXPECT_TRUE(act->error) << "the sheet is not in the packed data";
  EXPECT_EQ(log->Count("the sheet \"image/bg/nosuchsheet\" did not load"), 1);
  EXPECT_NE(avg::AnimManager::Get("lamp"), nullptr) << "the picture is made, without a texture";
}

TEST_F(StageSceneTest, AnAnimationCommandWithoutASheetIsReadyAtOnce) {
  avg::AnimCreateAction act("name:bare");
  EXPECT_EQ(act.GetLoadingState(), avg::LoadingState::Complete);
  act.Do();
  EXPECT_EQ(act.GetState(), avg::ActionState::Complete);
  avg::AnimExecAction exec("name:nobody state:play");
  exec.Do();
  EXPECT_EQ(exec.GetState(), avg::ActionState::Complete) << "an unknown name changes nothing";
}

}  // namespace
}  // namespace stagetest
