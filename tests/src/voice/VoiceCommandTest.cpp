// The voice command and the talk system's side of voices: a story line's
// voice as the story module runs it, automatic mode waiting for the voice,
// the line's completion ending it, the VOICE record, skip modes, bad names
// and the bounded wait for the speakers' mouths.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/GameSaveDataCommand.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/commands/PlayVoiceAction.h"
#include "tests/src/voice/VoiceFixture.h"

namespace voicetest {
namespace {

using avg::ENUM_SPEEDMODE;
using avg::LoadingState;

// Gives the VOICE entry of the current record, or null when there is no manager, no record or no
// such entry. The pointer leads into the record, so the tests fetch it anew for each check.
const std::string* VoiceRecord() {
  avg::GameSaveDataCommandManager* commands = avg::GameEntry::GameCommandDataMgr();
  return commands && commands->Record() ? commands->Record()->CommandDic.Find(avg::ENUM_SAVE_COMMAND::VOICE) : nullptr;
}

// Two voiced lines, then an unvoiced one.
const char* kStory = R"(
  Helper.ExecAction('TalkUIControAction', 'control:1')
  Helper.Batch()
  Helper.PlayRoleVoice('v_pair')
  Helper.ShowText('Garv', 'Hm.')
  Helper.Batch()
  Helper.ShowText('Zub', 'Then we walk.')
  Helper.Batch()
  Helper.EndFunction()
)";

TEST_F(VoiceTest, TheVoiceCommandComesFromTheVoiceTableAndPlaysWithTheLine) {
  Call(kStory);
  // Gathers the arguments of the voice commands still waiting, before the story is started, to see
  // what the script call was turned into.
  const std::vector<std::string> listed = [&] {
    std::vector<std::string> out;
    for (const auto& a : module->CurAM()->WaitingTalkList())
      if (a->ClassName() == "PlayVoiceAction") out.push_back(a->args);
    return out;
  }();
  // The script gave only v_pair. The bank and the two role ids were added from the voice table.
  EXPECT_EQ(listed, (std::vector<std::string>{"filename:v_pair acbname:voice_pair roleid:1_2 id:v_pair"}));
  module->StartAction();
  ASSERT_TRUE(RunUntil([&] { return window.ShownName() == "Garv"; }));
  EXPECT_EQ(sound->CurVoiceStr(), "v_pair");
  // One loop for each speaker, as the voice names roles 1 and 2.
  EXPECT_EQ(sound->LipSyncLoops(), 2);
  ASSERT_NE(VoiceRecord(), nullptr) << "the line's voice is in the stage state";
  EXPECT_EQ(*VoiceRecord(), "filename:v_pair acbname:voice_pair roleid:1_2 id:v_pair");
  ASSERT_TRUE(RunUntil([&] { return Status() == CuePlayerStatus::Playing; }));
  // A few frames with the voice playing, so that both mouths get driven.
  rt->RunFrames(6);
  EXPECT_GT(Mouth("garv").calls, 0);
  EXPECT_GT(Mouth("zub").calls, 0);

  // A tap completes the line mid-voice: the voice, its loops and the line's
  // voice name end with it, and the record leaves at the batch's end.
  window.OnTap();
  window.OnTap();
  ASSERT_TRUE(RunUntil([&] { return window.ShownName() == "Zub"; }));
  EXPECT_EQ(Status(), CuePlayerStatus::Stop);
  EXPECT_EQ(sound->LipSyncLoops(), 0);
  EXPECT_EQ(sound->CurVoiceStr(), "");
  // The second line has no voice, so nothing replaced the record when the first line's batch
  // ended.
  EXPECT_EQ(VoiceRecord(), nullptr);
  // The mixer is checked two frames after the player reported its stop.
  rt->RunFrames(2);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
}

TEST_F(VoiceTest, AutoModeWaitsForTheVoiceToEndBeforeItsCountdown) {
  modes->SetCurSpeedMode(ENUM_SPEEDMODE::Auto);
  Call(kStory);
  module->StartAction();
  // Counting starts only when the text is shown and the voice is playing, so the loading time is
  // not part of the result.
  ASSERT_TRUE(RunUntil([&] { return window.ShownName() == "Garv" && Status() == CuePlayerStatus::Playing; }));
  int frames = 0;
  ASSERT_TRUE(RunUntil([&] { return window.ShownName() == "Zub"; }, 120, &frames));
  // The voice lasts 1 s (30 frames); the countdown of a three-letter line
  // at the fastest speed is a fraction of that.
  EXPECT_GE(frames, 30) << "the line did not wait for its voice";
  // Ten frames are left for the countdown and the change of line after the voice ends.
  EXPECT_LE(frames, 30 + 10);
}

// Auto mode waits for a voice that plays. A cue or a bank that is not there must not make it wait
// for something that never starts.
TEST_F(VoiceTest, AVoiceThatCannotPlayHoldsNoLineInAutoMode) {
  modes->SetCurSpeedMode(ENUM_SPEEDMODE::Auto);
  for (const char* voice : {"v_nocue", "v_nobank"}) {
    SCOPED_TRACE(voice);
    Call(std::string("Helper.ExecAction('TalkUIControAction', 'control:1')\nHelper.Batch()\nHelper.PlayRoleVoice('") +
         voice + "')\nHelper.ShowText('Zub', 'Hm.')\nHelper.Batch()\nHelper.EndFunction()");
    module->StartAction();
    ASSERT_TRUE(RunUntil([&] { return window.ShownName() == "Zub"; }));
    int frames = 0;
    ASSERT_TRUE(RunUntil([&] { return AtTheEnd(); }, 60, &frames));
    // Half the length of the real voice in the test above, so a wait for a voice of that length
    // would show.
    EXPECT_LT(frames, 15) << "nothing sounded, so nothing was waited for";
    EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
  }
}

TEST_F(VoiceTest, SpeedForcePlaysNothingButTheLineStillNamesAndRecordsItsVoice) {
  modes->SetCurSpeedMode(ENUM_SPEEDMODE::SpeedForce);
  // Built directly, without a story, to look at the command alone.
  avg::PlayVoiceAction command("filename:v_pair acbname:voice_pair roleid:1_2 id:v_pair");
  EXPECT_EQ(command.GetLoadingState(), LoadingState::Complete) << "a skipped voice waits for nothing";
  command.Do();
  // The command is finished as soon as Do returns, with no frame run.
  EXPECT_EQ(command.state, avg::ActionState::Complete);
  ASSERT_NE(VoiceRecord(), nullptr);
  // The record holds the arguments unchanged, so the same command can be created from it again.
  EXPECT_EQ(*VoiceRecord(), command.args);
  // The line still carries its voice name although nothing is playing.
  EXPECT_EQ(sound->CurVoiceStr(), "v_pair");
  EXPECT_FALSE(sound->IsPlayVoice());
  EXPECT_EQ(sound->LipSyncLoops(), 0);
  rt->RunFrames(2);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);

  // The whole story skipped: no voice ever sounds, no mouth moves.
  Call(kStory);
  module->StartAction();
  int sounding = 0;
  ASSERT_TRUE(RunUntil([&] {
    // Adds up the active voices at each check, so a voice that sounds only briefly still leaves
    // the sum above zero.
    sounding += audio->Mixer().ActiveVoices();
    return AtTheEnd();
  }));
  EXPECT_EQ(sounding, 0);
  EXPECT_EQ(Mouth("garv").calls, 0);
  EXPECT_EQ(VoiceRecord(), nullptr) << "the line's batch has ended";
}

TEST_F(VoiceTest, BadVoiceNamesBanksAndCuesAreLoggedAndTheStoryGoesOn) {
  struct Case {
    const char* voice;
    const char* logged;
  };
  modes->SetCurSpeedMode(ENUM_SPEEDMODE::Auto);
  // The three cases fail at different steps: the name is not in the table, the bank is not loaded,
  // and the bank is there but lacks the cue.
  for (const Case& c : {Case{"nope", "the voice table has no voice \"nope\""},
                        Case{"v_nobank", "voice bank \"voice_gone\" is not loaded"},
                        Case{"v_nocue", "bank voice_pair has no cue \"v_absent\""}}) {
    SCOPED_TRACE(c.voice);
    // Otherwise a message from the case before could satisfy the check.
    log->lines.clear();
    Call(std::string("Helper.ExecAction('TalkUIControAction', 'control:1')\nHelper.Batch()\nHelper.PlayRoleVoice('") +
         c.voice + "')\nHelper.ShowText('Zub', 'Hm.')\nHelper.Batch()\nHelper.EndFunction()");
    module->StartAction();
    // In auto mode the story has to reach its end without a tap.
    ASSERT_TRUE(RunUntil([&] { return AtTheEnd(); })) << "the story stopped";
    EXPECT_TRUE(Logged(c.logged)) << LogText();
    EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
    EXPECT_EQ(Mouth("zub").calls, 0);
  }
}

TEST_F(VoiceTest, TheCommandWaitsABoundedTimeForMouthsAndForItsBank) {
  // Every speaker has a mouth: it runs at once.
  EXPECT_EQ(avg::PlayVoiceAction("filename:v_pair acbname:voice_pair roleid:1_2 id:v_pair").GetLoadingState(),
            LoadingState::Complete);

  // A speaker heard off the stage never gets one: logged, and the voice plays.
  avg::PlayVoiceAction ghost("filename:v_solo acbname:voice_pair roleid:3 id:v_ghost");
  int prepared = 0;
  // Each Prepare stands for one frame of waiting. The limit of 1000 only ends the loop if the
  // command never becomes ready.
  while (ghost.GetLoadingState() != LoadingState::Complete && prepared < 1000) {
    ghost.Prepare();
    ++prepared;
  }
  // The wait lasts exactly the set number of frames, neither fewer nor more.
  EXPECT_EQ(prepared, avg::PlayVoiceAction::kMouthWaitFrames);
  EXPECT_TRUE(Logged("ghost has no mouth on the stage")) << LogText();

  // A mouth that comes meanwhile ends the wait.
  mouths.erase("zub_mouth");
  avg::PlayVoiceAction late("filename:v_pair acbname:voice_pair roleid:1_2 id:v_pair");
  late.Prepare();
  EXPECT_EQ(late.GetLoadingState(), LoadingState::PreLoad);
  AddMouth("zub");
  // The state is worked out from the mouths present now, so no further Prepare is needed.
  EXPECT_EQ(late.GetLoadingState(), LoadingState::Complete);

  // Its bank still loading: the command waits for it, and asks for it
  // ahead of time through PreLoad.
  sound->UnLoadScriptVoice();
  avg::PlayVoiceAction loading("filename:v_solo acbname:voice_pair roleid:1 id:v_solo");
  // Starts the loading of the bank and returns before it is finished.
  loading.PreLoad();
  EXPECT_TRUE(sound->IsLoadingVoiceBank("voice_pair"));
  EXPECT_EQ(loading.GetLoadingState(), LoadingState::PreLoad);
  // RunUntil runs the frames in which the bank finishes loading, and the command becomes ready by
  // itself.
  ASSERT_TRUE(RunUntil([&] { return loading.GetLoadingState() == LoadingState::Complete; }));
  EXPECT_TRUE(sound->HasVoiceACB("voice_pair"));
}

TEST_F(VoiceTest, ASpeakerWithoutAMouthDoesNotHangTheStory) {
  Call(R"(
    Helper.ExecAction('TalkUIControAction', 'control:1')
    Helper.Batch()
    Helper.PlayRoleVoice('v_ghost')
    Helper.ShowText('Ghost', 'Boo.')
    Helper.Batch()
    Helper.EndFunction()
  )");
  module->StartAction();
  // The line must appear within 60 frames even though the mouth it waits for never comes.
  ASSERT_TRUE(RunUntil([&] { return window.ShownName() == "Ghost"; }, 60));
  EXPECT_EQ(sound->CurVoiceStr(), "v_ghost");
  ASSERT_TRUE(RunUntil([&] { return Status() == CuePlayerStatus::Playing; }, 5)) << "the voice plays without a mouth";
}

TEST_F(VoiceTest, ALoadedSavesVoiceRecordReplaysTheVoiceAsTheCommandFirstPlayedIt) {
  const std::string recorded = "filename:v_solo acbname:voice_pair roleid:1 id:v_solo";
  // Created by name from the recorded text alone, through the module's own action table, without a
  // script line.
  std::unique_ptr<avg::ActionBase> replay = module->Actions().Create("PlayVoiceAction", recorded);
  ASSERT_NE(replay, nullptr);
  EXPECT_EQ(replay->GetLoadingState(), LoadingState::Complete);
  replay->Do();
  ASSERT_NE(VoiceRecord(), nullptr);
  EXPECT_EQ(*VoiceRecord(), recorded) << "recorded again exactly as before";
  EXPECT_EQ(sound->CurVoiceStr(), "v_solo");
  // A single role, so a single loop.
  EXPECT_EQ(sound->LipSyncLoops(), 1);
  ASSERT_TRUE(RunUntil([&] { return Status() == CuePlayerStatus::Playing; }, 3));
  ASSERT_NE(Voices().CurVoice(), nullptr);
  // The volume is a product of two factors, 0.4 in all, so a replay that skipped either one would
  // be too loud.
  EXPECT_FLOAT_EQ(Voices().CurVoice()->Volume(), 0.5f * 0.8f);
}

TEST_F(VoiceTest, RoleIdsParseAroundTextThatIsNoNumber) {
  struct Case {
    const char* text;
    std::vector<std::uint32_t> ids;
    std::vector<std::string> names;
  };
  // Role ids are split at the underscore, and pieces that are no number are skipped: "3_x_5" gives
  // 3 and 5. A missing roleid and a lone underscore both give an empty list.
  const std::vector<Case> cases = {
      {"filename:a acbname:b roleid:3_x_5 id:c", {3, 5}, {"ghost"}},  // 5 has no role row
      {"filename:a acbname:b roleid:1_2 id:c", {1, 2}, {"garv", "zub"}},
      {"filename:a acbname:b id:c", {}, {}},
      {"filename:a acbname:b roleid:_ id:c", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    avg::PlayVoiceAction command(c.text);
    // The ids keep a number that has no role row, while the names leave it out, so the two lists
    // can differ in length.
    EXPECT_EQ(command.RoleIds(), c.ids);
    EXPECT_EQ(command.RoleNames(), c.names);
    // The other arguments are read by their keys and do not depend on what roleid holds, or on
    // whether it is there.
    EXPECT_EQ(command.FileName(), "a");
    EXPECT_EQ(command.AcbName(), "b");
    EXPECT_EQ(command.VoiceStr(), "c");
  }
}

}  // namespace
}  // namespace voicetest
