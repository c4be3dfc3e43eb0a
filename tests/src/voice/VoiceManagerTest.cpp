// The voice player: the index from the voice table, each voice's volume
// from the per-character settings, the line's voice with its lip-sync loops
// fed by the voice bus, back-log replays, and script voice banks.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "tests/src/voice/VoiceFixture.h"

namespace voicetest {
namespace {

using Ids = std::vector<std::uint32_t>;

TEST_F(VoiceTest, TheIndexTakesCueAndBankFromTheFirstRowAndEverySpeakerInIdOrder) {
  EXPECT_EQ(Voices().IndexSize(), 7u);
  const avg::VoiceFileArgs* pair = Voices().FindVoice("v_pair");
  ASSERT_NE(pair, nullptr);
  EXPECT_EQ(pair->id, 2u);
  EXPECT_EQ(pair->FileName, "v_pair");
  EXPECT_EQ(pair->ACBName, "voice_pair");
  EXPECT_EQ(pair->RoleIDList, (Ids{1, 2}));
  const avg::VoiceFileArgs* narr = Voices().FindVoice("v_narr");
  ASSERT_NE(narr, nullptr);
  EXPECT_TRUE(narr->RoleIDList.empty());
  EXPECT_EQ(Voices().FindVoice("nope"), nullptr);

  struct Case {
    const char* voice;
    std::optional<std::string> args;
  };
  for (const Case& c : {Case{"v_pair", "filename:v_pair acbname:voice_pair roleid:1_2 id:v_pair"},
                        Case{"v_narr", "filename:v_solo acbname:voice_pair roleid: id:v_narr"},
                        Case{"nope", std::nullopt}}) {
    SCOPED_TRACE(c.voice);
    EXPECT_EQ(Voices().PlayVoicePre(c.voice), c.args);
  }
}

TEST_F(VoiceTest, ARolesVoiceArgumentsReplaceOnlyTheLipSyncValuesTheyGiveAsNumbers) {
  struct Case {
    const char* text;
    float delay;
    int fps;
    float interval;
    float threshold;
    int warnings;
  };
  // Each case starts from the defaults (delay 0.1, fps 8, interval 0.1, threshold 0.1).
  const std::vector<Case> cases = {
      {"", 0.1f, 8, 0.1f, 0.1f, 0},
      {"delay:0.05 fps:12 interval:0.2 threshold:0", 0.05f, 12, 0.2f, 0.0f, 0},
      {"bank:voice_garv fps:10", 0.1f, 10, 0.1f, 0.1f, 0},  // other keys are not lip-sync's
      {"fps:x delay:inf threshold:nan interval:1e99", 0.1f, 8, 0.1f, 0.1f, 4},
      {"  fps:9   delay  ", 0.1f, 9, 0.1f, 0.1f, 1},  // a token without a value
      {"fps:9.5 interval:-0.3", 0.1f, 8, -0.3f, 0.1f, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    log->lines.clear();
    avg::RoleVoiceArgs args;
    avg::VoiceManager::ApplyVoiceArgs(c.text, 1, args);
    EXPECT_FLOAT_EQ(args.Delay, c.delay);
    EXPECT_EQ(args.Fps, c.fps);
    EXPECT_FLOAT_EQ(args.Interval, c.interval);
    EXPECT_FLOAT_EQ(args.Threshold, c.threshold);
    EXPECT_EQ(log->Count("VoiceManager: role 1"), c.warnings) << LogText();
  }
}

TEST_F(VoiceTest, AVoicePlaysAtVoiceVolTimesItsSpeakersVolume) {
  struct Case {
    Ids roles;
    float volume;
  };
  const std::vector<Case> cases = {
      {{}, 0.5f},          // nobody: VoiceVol alone
      {{1}, 0.5f * 0.8f},  // garv's own item
      {{2}, 0.5f * 0.6f},  // zub's own item
      {{29}, 0.5f * 0.4f},  // past the 28 own items: OtherVol
      {{1, 2}, 0.5f * 0.4f},  // several speakers: OtherVol
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.roles));
    EXPECT_FLOAT_EQ(avg::VoiceManager::VoiceVolume(c.roles), c.volume);
  }

  // Heard: the bus level is the tone's at exactly that volume (the category
  // does not multiply VoiceVol in a second time).
  sound->PlayVoice("v_solo", "voice_pair", {1}, "v_solo");
  ASSERT_NE(Voices().CurVoice(), nullptr);
  EXPECT_FLOAT_EQ(Voices().CurVoice()->Volume(), 0.4f);
  EXPECT_FLOAT_EQ(sound->VoiceVol(), 0.4f);
  rt->RunFrames(3);
  EXPECT_NEAR(VoiceBusPeak(), 2 * kToneAmplitude * 0.4f, 0.01f);
}

TEST_F(VoiceTest, ATwoSpeakerVoiceRunsOneLipSyncLoopPerSpeakerFedByTheVoiceBus) {
  sound->PlayVoice("v_pair", "voice_pair", {1, 2}, "v_pair");
  EXPECT_EQ(sound->CurVoiceStr(), "v_pair");
  EXPECT_TRUE(sound->IsPlayVoice());
  EXPECT_EQ(sound->LipSyncLoops(), 2);
  ASSERT_NE(Voices().CurVoice(), nullptr);
  EXPECT_FLOAT_EQ(Voices().CurVoice()->Volume(), 0.5f * 0.4f);
  ASSERT_TRUE(RunUntil([&] { return Status() == CuePlayerStatus::Playing; }));
  rt->RunFrames(15);  // half a second of a loud voice
  // Both mouths move with the same bus levels; the second speaker has no fps
  // or delay of its own and keeps the first one's.
  for (const char* role : {"garv", "zub"}) {
    SCOPED_TRACE(role);
    EXPECT_GE(Mouth(role).calls, 3);
    EXPECT_FLOAT_EQ(Mouth(role).delay, 0.05f);
    EXPECT_EQ(Mouth(role).fps, 12);
  }
  // The loops end with the voice: it lasts 1 s, the loops as long.
  ASSERT_TRUE(RunUntil([&] { return sound->LipSyncLoops() == 0; }, 60));
  EXPECT_EQ(Status(), CuePlayerStatus::PlayEnd);
  const int garv = Mouth("garv").calls;
  rt->RunFrames(10);
  EXPECT_EQ(Mouth("garv").calls, garv) << "no mouth moves after the voice";
}

TEST_F(VoiceTest, TheMouthThresholdIsTheSameAtAnyVoiceVolume) {
  // The level is divided by the voice's own volume, so a quiet setting moves
  // the mouth as often as a loud one; silence moves it never.
  std::vector<int> calls;
  for (float voiceVol : {1.0f, 0.1f}) {
    settings->VolDic[ENUM_VOICESETTING_ITEM::VoiceVol] = voiceVol;
    Mouth("garv").calls = 0;
    sound->PlayVoice("v_solo", "voice_pair", {1}, "v_solo");
    ASSERT_TRUE(RunUntil([&] { return sound->LipSyncLoops() == 0; }, 60));
    calls.push_back(Mouth("garv").calls);
  }
  EXPECT_GE(calls[0], 4);
  EXPECT_EQ(calls[0], calls[1]);

  Mouth("garv").calls = 0;
  settings->VolDic[ENUM_VOICESETTING_ITEM::VoiceVol] = 0;
  sound->PlayVoice("v_solo", "voice_pair", {1}, "v_solo");
  EXPECT_FALSE(sound->IsPlayVoice()) << "a voice at volume 0 counts as not played";
  ASSERT_TRUE(RunUntil([&] { return sound->LipSyncLoops() == 0; }, 60));
  EXPECT_EQ(Mouth("garv").calls, 0);
}

TEST_F(VoiceTest, AMouthThatLeavesOrNeverComesIsNotTouched) {
  sound->PlayVoice("v_pair", "voice_pair", {1, 2}, "v_pair");
  rt->RunFrames(6);
  mouths.erase("zub_mouth");  // the character leaves the stage mid-voice
  ASSERT_TRUE(RunUntil([&] { return sound->LipSyncLoops() == 0; }, 60));
  EXPECT_GE(Mouth("garv").calls, 5);

  // A speaker that is never on the stage: the loop waits no longer than the voice.
  sound->PlayVoice("v_solo", "voice_pair", {3}, "v_ghost");
  EXPECT_EQ(sound->LipSyncLoops(), 1);
  ASSERT_TRUE(RunUntil([&] { return sound->LipSyncLoops() == 0; }, 40));
}

TEST_F(VoiceTest, SkippingOrVoicesSwitchedOffRecordTheNameAndPlayNothing) {
  struct Case {
    const char* what;
    bool skipping;
    float voiceState;
  };
  for (const Case& c : {Case{"a skip mode", true, 1}, Case{"voices off", false, 0}}) {
    SCOPED_TRACE(c.what);
    settings->VolDic[ENUM_VOICESETTING_ITEM::VoiceState] = c.voiceState;
    const int before = audio->Mixer().ActiveVoices();
    sound->PlayVoice("v_pair", "voice_pair", {1, 2}, "v_pair", c.skipping);
    EXPECT_EQ(sound->CurVoiceStr(), "v_pair");
    EXPECT_FALSE(sound->IsPlayVoice());
    EXPECT_FALSE(sound->IsVoiceSounding());
    EXPECT_EQ(sound->LipSyncLoops(), 0);
    EXPECT_EQ(audio->Mixer().ActiveVoices(), before);
    sound->ResetVoice();
    EXPECT_EQ(sound->CurVoiceStr(), "");
  }
}

TEST_F(VoiceTest, LeavingAStoryEndsTheMouthsWithTheVoice) {
  // A transfer stops every sound, then resets the voice.
  sound->PlayVoice("v_pair", "voice_pair", {1, 2}, "v_pair");
  rt->RunFrames(3);
  sound->StopAll();
  sound->ResetVoice();
  EXPECT_EQ(sound->LipSyncLoops(), 0);
  EXPECT_EQ(sound->CurVoiceStr(), "");
  const int garv = Mouth("garv").calls;
  rt->RunFrames(10);
  EXPECT_EQ(Mouth("garv").calls, garv);
}

TEST_F(VoiceTest, AMissingBankOrCueIsLoggedPlaysNothingAndHoldsNothing) {
  struct Case {
    const char* what;
    const char* cue;
    const char* bank;
    const char* logged;
  };
  for (const Case& c : {Case{"bank not loaded", "v_solo", "voice_gone", "voice bank \"voice_gone\" is not loaded"},
                        Case{"cue missing", "v_absent", "voice_pair", "has no cue \"v_absent\""}}) {
    SCOPED_TRACE(c.what);
    log->lines.clear();
    sound->PlayVoice(c.cue, c.bank, {2}, "v_x");
    EXPECT_TRUE(Logged(c.logged)) << LogText();
    rt->RunFrames(2);
    EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
    EXPECT_EQ(sound->LipSyncLoops(), 0) << "a voice of no length moves no mouth";
    EXPECT_FALSE(sound->IsVoiceSounding()) << "nothing for automatic mode to wait for";
    EXPECT_EQ(Mouth("zub").calls, 0);
  }
}

TEST_F(VoiceTest, TwoVoicesInOneLineTheFirstKeepsSoundingAndStatusFollowsTheSecond) {
  sound->PlayVoice("v_pair", "voice_pair", {1}, "v_pair");
  rt->RunFrames(2);
  sound->PlayVoice("v_solo", "voice_pair", {1}, "v_solo");
  rt->RunFrames(2);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 2);
  EXPECT_EQ(Voices().CurVoiceName(), "v_solo");
  sound->StopAllVoice();
  rt->RunFrames(1);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 1) << "only the second stops";
  EXPECT_EQ(Status(), CuePlayerStatus::Stop);
}

TEST_F(VoiceTest, ABackLogReplayPlaysByScriptNameWithoutLipSyncOrTouchingTheLine) {
  sound->PlayVoice("v_pair", "voice_pair", {1, 2}, "v_pair");
  sound->StopVoice();  // the back-log opens
  EXPECT_EQ(sound->LipSyncLoops(), 0);
  sound->PlayVoice(std::string("v_solo"));
  ASSERT_NE(Voices().CurVoice(), nullptr);
  EXPECT_FLOAT_EQ(Voices().CurVoice()->Volume(), 0.4f);
  EXPECT_EQ(sound->LipSyncLoops(), 0);
  EXPECT_EQ(sound->CurVoiceStr(), "v_pair");
  EXPECT_EQ(Voices().CurVoiceName(), "v_pair");
  rt->RunFrames(2);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 1);
  // A name the index lacks stops the replay and plays nothing.
  sound->PlayVoice(std::string("nope"));
  rt->RunFrames(1);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
}

TEST_F(VoiceTest, ScriptBanksLoadOnceAndUnloadingKeepsTheCommonBank) {
  EXPECT_TRUE(sound->HasVoiceACB("voice_common")) << "the common bank is registered at start-up";
  EXPECT_EQ(sound->PreloadVoiceList(), (std::vector<std::string>{"voice_pair"}));
  int loaded = 0;
  for (const char* name : {"voice_pair", "Common", "", "voice_common"}) sound->LoadScriptVoice(name, [&] { ++loaded; });
  rt->RunFrames(5);
  EXPECT_EQ(loaded, 0) << "a bank already requested, \"Common\", no name or the loaded common bank load nothing";
  EXPECT_EQ(sound->PreloadVoiceList().size(), 1u);

  sound->UnLoadScriptVoice();
  EXPECT_FALSE(sound->HasVoiceACB("voice_pair"));
  EXPECT_TRUE(sound->HasVoiceACB("voice_common"));
  EXPECT_TRUE(sound->PreloadVoiceList().empty());
  // "name.acb" is the same bank.
  sound->LoadScriptVoice("voice_pair.acb", [&] { ++loaded; });
  EXPECT_TRUE(sound->IsLoadingVoiceBank("voice_pair"));
  ASSERT_TRUE(RunUntil([&] { return loaded == 1; }));
  EXPECT_TRUE(sound->HasVoiceACB("voice_pair"));
  EXPECT_FALSE(sound->IsLoadingVoiceBank("voice_pair"));
}

TEST_F(VoiceTest, AMissingBankFileIsLoggedAndItsVoicesPlayNothing) {
  sound->LoadScriptVoice("voice_gone");
  ASSERT_TRUE(RunUntil([&] { return !sound->IsLoadingVoiceBank("voice_gone"); }));
  EXPECT_FALSE(sound->HasVoiceACB("voice_gone"));
  EXPECT_TRUE(Logged("voice_gone.acb cannot be read")) << LogText();
  EXPECT_TRUE(Logged("voice bank voice_gone did not load")) << LogText();
}

TEST_F(VoiceTest, ALineCompletingWhileABankLoadsDoesNotLoseTheBank) {
  sound->UnLoadScriptVoice();
  int loaded = 0;
  sound->LoadScriptVoice("voice_pair", [&] { ++loaded; });
  // What a line's completion does: every routine of the sound manager ends.
  sound->StopVoice();
  sound->ResetVoice();
  ASSERT_TRUE(RunUntil([&] { return loaded == 1; })) << "the load went on";
  sound->PlayVoice("v_solo", "voice_pair", {1}, "v_solo");
  rt->RunFrames(2);
  EXPECT_EQ(Status(), CuePlayerStatus::Playing);
}

TEST_F(VoiceTest, ALoadThatIsEndedAnywayLetsTheBankBeRequestedAgain) {
  sound->UnLoadScriptVoice();
  sound->LoadScriptVoice("voice_pair");
  // Its host goes (the loader is a component of the sound manager's object).
  for (engine::Component* c : sound->Owner().GetComponents<engine::Component>())
    if (c != sound && c->TypeName().find("VoiceBankLoader") != std::string::npos) c->StopAllRoutines();
  EXPECT_TRUE(sound->PreloadVoiceList().empty());
  EXPECT_FALSE(sound->IsLoadingVoiceBank("voice_pair"));
  int loaded = 0;
  sound->LoadScriptVoice("voice_pair", [&] { ++loaded; });
  ASSERT_TRUE(RunUntil([&] { return loaded == 1; }));
}

}  // namespace
}  // namespace voicetest
