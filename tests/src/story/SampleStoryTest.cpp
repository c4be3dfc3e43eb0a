// The sample game's first story, as packed from content/: the configured
// start script and function queue the prologue, and the story engine plays
// it to its end, every command's steps in the log.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "src/core/AppEngine.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/talk/TalkAction.h"
#include "tests/src/story/HelperSceneFixture.h"

namespace storytest {
namespace {

class SampleStoryTest : public HelperSceneTest {
 protected:
  void SetUp() override {
    HelperSceneTest::SetUp();
    if (HasFatalFailure()) return;
    std::filesystem::create_directories(packed + "/Lua/AVG/Story");
    std::filesystem::copy_file(AVG_CONTENT_DIR "/loose/Lua/AVG/Story/1.lua.bytes",
                               packed + "/Lua/AVG/Story/1.lua.bytes");
    script = avg::AppEngine::GetConfig("GameDefineConfig", "StartScript").value_or("") + ".lua";
    function = avg::AppEngine::GetConfig("GameDefineConfig", "StartFunction").value_or("");
  }
  std::string script;
  std::string function;
};

// Lines wait for a tap in the normal mode; the all-text skip plays them
// through without one.
void SkipAllText() {
  avg::GameEntry::GameSystem()->AVGSpeedModeSystem()->SetCurSpeedMode(avg::ENUM_SPEEDMODE::SpeedForce);
}

TEST_F(SampleStoryTest, TheConfiguredStartFunctionQueuesThePrologueAndItPlaysToItsEnd) {
  ASSERT_EQ(script, "1.lua");
  module->CallLuaFuncInFile(script, function, false);
  EXPECT_EQ(completeCalls, 1);
  EXPECT_EQ(failedCalls, 0);
  EXPECT_EQ(log->Count("[E]"), 0);

  Texts lines;
  for (const auto& action : module->CurAM()->WaitingTalkList())
    if (auto* talk = dynamic_cast<const avg::TalkAction*>(action.get())) lines.push_back(talk->m_SpeakerName);
  EXPECT_EQ(lines, (Texts{"", "Zub", "Garv", "Zub", "Garv"}));
  const Texts listed = Listed();
  ASSERT_FALSE(listed.empty());
  EXPECT_EQ(listed.front(), "PreLoadAssetBundleAction()");
  EXPECT_EQ(listed.back(), "EndFunctionAction()");

  SkipAllText();
  EXPECT_TRUE(PlayToTheEnd());
  EXPECT_EQ(log->Count("ends reported for a batch"), 0);
  EXPECT_EQ(batches->ImmeFuncNum(), 0);
  // Each command's steps show in the debug log (--verbose). This fixture
  // packs no image table, so the background is logged as unknown and queues
  // no picture command (the stage tests show it with its table).
  EXPECT_EQ(log->Count("BGSet: no background picture \"bg_night\""), 1);
  for (const char* step : {"Helper: PlaySoundAction queued into the pending batch", "TalkUIControAction: Do (control:1)",
                           "TweenAction: Do", "RoleDelAllAction: Do", "EndFunctionAction: End"})
    EXPECT_GE(log->Count(step), 1) << step;
}

TEST_F(SampleStoryTest, ALoadedSaveResumesTheSameFunctionThroughTheBranchTable) {
  module->CallLuaFuncInFile(script, "branch." + function, false);
  EXPECT_EQ(completeCalls, 1);
  EXPECT_EQ(module->CurFunctionName(), function);
  SkipAllText();
  EXPECT_TRUE(PlayToTheEnd());
}

}  // namespace
}  // namespace storytest
