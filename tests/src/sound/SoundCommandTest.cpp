// The play and stop sound commands over the sound front end, the stage-state
// record they keep, its replay after a load, and the music category's
// one-cue limit with its cross-fade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioConfig.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/GameSaveDataCommandReplay.h"
#include "src/story/runner/AVGActionManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/commands/PlaySoundAction.h"
#include "src/story/commands/StopSoundAction.h"
#include "src/sound/BGMManager.h"
#include "src/sound/EffectSoundManager.h"
#include "src/sound/LoopEffectSoundManager.h"
#include "tests/src/sound/SoundFixture.h"

namespace soundtest {
namespace {

using avg::ENUM_SAVE_COMMAND;
using avg::ENUM_SOUNDTYPE;
using Texts = std::vector<std::string>;

// The shipped configuration's music limit: one piece at a time, the old
// one fading out over a second while the new one fades in.
constexpr const char* kOneMusicConfig = R"({
  "categories": [
    {"name": "BGM", "volume": 1.0, "bus": "BUS0", "maxCues": 1, "crossFade": 1},
    {"name": "SE", "volume": 1.0, "bus": "BUS0"}, {"name": "LOOPSE", "volume": 1.0, "bus": "BUS0"},
    {"name": "VOICE", "volume": 1.0, "bus": "BUS1"}],
  "dspBusSettings": [{"name": "DspBusSetting_0", "buses": [{"name": "BUS0"}, {"name": "BUS1"}]}]
})";

// Drives the real play and stop commands by their script text and then checks four views of the
// result: the channel's current player, the saved record's list, the log and the mixer's voice
// count. A command takes effect in the front end at once, but the mixer hears it on the next
// frame, so checks of voices and of a stopped player's status come after a Step.
class SoundCommandTest : public SoundTest {
 protected:
  // A fatal assertion in the base SetUp returns from that function alone, so the failure has to be
  // asked for here before the record is used over a scene that may not have loaded.
  void SetUp() override {
    SoundTest::SetUp();
    if (HasFatalFailure()) return;
    Record()->InitData();
  }

  static avg::GameSaveDataCommandManager* Record() { return avg::GameEntry::GameCommandDataMgr(); }
  // Returns a copy, so a list kept by a test stays as it was while later commands change the
  // record.
  static Texts List() { return Record()->GetCommandList(); }

  // Runs one command as the task list would: Do, and it is complete.
  template <typename Command>
  void Run(const std::string& text) {
    // The command is run directly, without a story or task list. It must be complete as soon as Do
    // returns, and this holds for bad input too, so a faulty sound command cannot hold up a story.
    Command command(text);
    command.Do();
    EXPECT_EQ(command.GetState(), avg::ActionState::Complete) << text;
  }
  void Play(const std::string& text) { Run<avg::PlaySoundAction>(text); }
  void Stop(const std::string& text) { Run<avg::StopSoundAction>(text); }

  // The cast is unchecked: it relies on the bgm channel being a BGMManager, as Loops relies on the
  // loopeffect channel being a LoopEffectSoundManager.
  avg::BGMManager* Music() const { return static_cast<avg::BGMManager*>(Channel(ENUM_SOUNDTYPE::bgm)); }
  avg::LoopEffectSoundManager* Loops() const {
    return static_cast<avg::LoopEffectSoundManager*>(Channel(ENUM_SOUNDTYPE::loopeffect));
  }

  // Error lines logged so far (a command run outside a batch only warns).
  int Errors() const {
    int n = 0;
    for (const auto& line : log->lines) n += line.kind == engine::LogKind::Error;
    return n;
  }

  // Registers a configuration over the one in use while the scene runs; a second call overwrites
  // the same file. The assertion inside ends this helper but not the test that called it.
  void UseConfig(const char* config) {
    WriteFile(persistent + "/limit.acf", config);
    ASSERT_TRUE(audio->RegisterConfig(persistent + "/limit.acf"));
  }
};

// The ease is given in seconds and the player's fade in milliseconds, so ease:2 reads back as
// 2000. The unlocked id 2 is that of the bgm_day row in the sound table.
TEST_F(SoundCommandTest, MusicByScriptNameFadesInOverItsEaseUnlocksItsIdAndIsRecorded) {
  Play("stype:bgm path:bgm_day ease:2");
  std::shared_ptr<engine::CuePlayer> player = Music()->GetCurrentPlayer();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(Music()->CurBGM(), "bgm_day");
  EXPECT_EQ(player->FadeInTime(), 2000);
  EXPECT_EQ(Unlocked(), std::vector<std::uint32_t>{2});
  EXPECT_EQ(List(), Texts{"BGM|stype:bgm path:bgm_day ease:2"});

  // The fade-in is heard: quiet at first, near full after the ease.
  Step(3);
  // Three frames at 30 a second are 0.1 s of a two-second fade, about a twentieth of the way. The
  // 70 frames that follow bring it to about 2.4 s, past the fade's end. The tone peaks at
  // 8000/32767, about 0.24, hence the bound of 0.2 for the late level.
  const float early = audio->GetBusLevels("BUS0")->peak[0];
  Step(70);
  const float late = audio->GetBusLevels("BUS0")->peak[0];
  EXPECT_LT(early, late * 0.25f) << early << " then " << late;
  EXPECT_GT(late, 0.2f);

  // Music by id plays without an unlock or a record.
  Stop("stype:bgm");
  // Id 1 is a different piece from the one unlocked above, so an unlock by this path would show up
  // as a second entry in the list.
  sound->PlaySound(ENUM_SOUNDTYPE::bgm, 1u);
  EXPECT_EQ(Unlocked(), std::vector<std::uint32_t>{2});
  EXPECT_TRUE(List().empty());
}

TEST_F(SoundCommandTest, CommandsKeepTheRecordInStep) {
  struct Case {
    const char* what;
    bool play;
    std::string text;
    Texts list;  // the record's list after the command
  };
  // The cases run in order on one record, so each list holds what the earlier commands left. Music
  // has a single entry that newer music replaces, loops have one per channel, and a stop takes out
  // the entry of its own type or channel. A case that goes wrong therefore usually upsets those
  // after it.
  const std::vector<Case> cases = {
      {"music", true, "stype:bgm path:bgm_title", {"BGM|stype:bgm path:bgm_title"}},
      {"newer music replaces the record", true, "stype:bgm path:bgm_day ease:1", {"BGM|stype:bgm path:bgm_day ease:1"}},
      {"a loop", true, "stype:loopse path:lse_rain channel:rain",
       {"BGM|stype:bgm path:bgm_day ease:1", "loopse|stype:loopse path:lse_rain channel:rain"}},
      {"a second loop channel", true, "stype:loopse path:lse_wind channel:wind",
       {"BGM|stype:bgm path:bgm_day ease:1", "loopse|stype:loopse path:lse_rain channel:rain",
        "loopse|stype:loopse path:lse_wind channel:wind"}},
      {"an effect records nothing", true, "stype:se path:se_click",
       {"BGM|stype:bgm path:bgm_day ease:1", "loopse|stype:loopse path:lse_rain channel:rain",
        "loopse|stype:loopse path:lse_wind channel:wind"}},
      {"stopping the first loop channel", false, "stype:loopse channel:rain ease:0.5",
       {"BGM|stype:bgm path:bgm_day ease:1", "loopse|stype:loopse path:lse_wind channel:wind"}},
      {"stopping an effect", false, "stype:se", {"BGM|stype:bgm path:bgm_day ease:1",
                                                  "loopse|stype:loopse path:lse_wind channel:wind"}},
      {"a stop without a type", false, "ease:1", {"BGM|stype:bgm path:bgm_day ease:1",
                                                  "loopse|stype:loopse path:lse_wind channel:wind"}},
      {"stopping the music", false, "stype:bgm ease:0", {"loopse|stype:loopse path:lse_wind channel:wind"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.play)
      Play(c.text);
    else
      Stop(c.text);
    EXPECT_EQ(List(), c.list);
  }
  // One frame is far less than the rain loop's half-second ease, so its null player shows that a
  // channel lets go of a stopped loop without waiting for the fade to end.
  Step();
  EXPECT_EQ(Music()->GetCurrentPlayer(), nullptr);
  EXPECT_EQ(Loops()->GetCurrentPlayer("rain"), nullptr);
  ASSERT_NE(Loops()->GetCurrentPlayer("wind"), nullptr);
  EXPECT_EQ(Loops()->GetCurrentPlayer("wind")->Status(), CuePlayerStatus::Playing);
  // This covers the stop without a type as well: it changes nothing and logs no error.
  EXPECT_EQ(Errors(), 0) << "nothing above is bad input";
}

TEST_F(SoundCommandTest, ReplacingALoopOnAChannelStopsTheOldOneAtOnce) {
  Play("stype:loopse path:lse_rain channel:amb");
  // The test keeps its own pointer to the first player, because the channel hands out the new one
  // after the second play and the old one's status is still to be read.
  std::shared_ptr<engine::CuePlayer> rain = Loops()->GetCurrentPlayer("amb");
  ASSERT_NE(rain, nullptr);
  Step();
  Play("stype:loopse path:lse_wind channel:amb");
  std::shared_ptr<engine::CuePlayer> wind = Loops()->GetCurrentPlayer("amb");
  ASSERT_NE(wind, rain);
  Step();
  EXPECT_EQ(rain->Status(), CuePlayerStatus::Stop) << "cut on the next mix, not faded";
  EXPECT_EQ(wind->Status(), CuePlayerStatus::Playing);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 1);
  // The record is kept by channel, so the second loop takes the place of the first in the list
  // instead of joining it.
  EXPECT_EQ(List(), Texts{"loopse|stype:loopse path:lse_wind channel:amb"});
}

TEST_F(SoundCommandTest, BadInputIsLoggedPlaysNothingAndLeavesTheRecord) {
  Play("stype:bgm path:bgm_title");
  Play("stype:loopse path:lse_rain channel:rain");
  Step();
  // The state to be preserved: one piece of music and one loop, both sounding. The bad commands
  // aim at the same bgm type and the same rain channel, so one that stopped the old sound before
  // finding its own fault would be noticed.
  const Texts before = List();
  const int voices = audio->Mixer().ActiveVoices();
  struct Case {
    std::string text;
    const char* logged;
  };
  // The last case leaves out the type altogether, which a play reports as an unknown type with an
  // empty name.
  const std::vector<Case> cases = {
      {"stype:bgm", "no \"path\""},
      {"stype:bgm path:no_such_piece ease:1", "the sound table has no \"no_such_piece\""},
      {"stype:loopse path:no_such_loop channel:rain", "the sound table has no \"no_such_loop\""},
      {"stype:jingle path:bgm_day", "unknown sound type \"jingle\""},
      {"path:bgm_day", "unknown sound type \"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Count looks through all the captured lines, and two cases share the start of their message,
    // so the log is emptied to tie the single match to this command.
    log->lines.clear();
    Play(c.text);
    Step();
    EXPECT_EQ(log->Count(c.logged), 1);
    EXPECT_EQ(List(), before);
    EXPECT_EQ(audio->Mixer().ActiveVoices(), voices);
    EXPECT_EQ(Music()->CurBGM(), "bgm_title");
  }
  log->lines.clear();
  Stop("stype:fanfare");
  EXPECT_EQ(log->Count("unknown sound type \"fanfare\""), 1);
  EXPECT_EQ(List(), before);
}

TEST_F(SoundCommandTest, NumbersThatDoNotParseAreLoggedAndTheirDefaultsUsed) {
  // Neither bad value prevents the play. The ease falls back to 0, so the fade-in time is 0, and
  // the record takes the command's text as written, bad numbers included.
  Play("stype:bgm path:bgm_day ease:soon loop:often");
  EXPECT_EQ(log->Count("\"soon\" is not a number for \"ease\""), 1);
  EXPECT_EQ(log->Count("\"often\" is not a number for \"loop\""), 1);
  ASSERT_NE(Music()->GetCurrentPlayer(), nullptr);
  EXPECT_EQ(Music()->GetCurrentPlayer()->FadeInTime(), 0);
  EXPECT_EQ(List(), Texts{"BGM|stype:bgm path:bgm_day ease:soon loop:often"}) << "it played, so it is recorded";
  // Taken before the stop, since the channel has no current player afterwards. With the ease
  // falling back to 0 the music is cut, and a single frame is enough for its status to become
  // Stop.
  std::shared_ptr<engine::CuePlayer> player = Music()->GetCurrentPlayer();
  Step();
  Stop("stype:bgm ease:x");
  EXPECT_EQ(log->Count("\"x\" is not a number for \"ease\""), 1);
  Step();
  EXPECT_EQ(player->Status(), CuePlayerStatus::Stop);
}

TEST_F(SoundCommandTest, AMissingCueOrBankIsLoggedAndNothingPlays) {
  // A table row whose cue the bank lacks.
  FillTable({{30, "bgm_lost", "bgm_lost"}, {31, "lse_lost", "lse_lost"}});
  // FillTable changes just the table, so the sound front end is initialised again to take up the
  // new rows. Both names are then found in the table, and the failure comes from the bank.
  sound->InitResource();
  Play("stype:bgm path:bgm_lost");
  Play("stype:loopse path:lse_lost channel:c");
  Step();
  EXPECT_EQ(log->Count("has no cue \"bgm_lost\""), 1);
  EXPECT_EQ(log->Count("has no cue \"lse_lost\""), 1);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);

  // The music bank gone (its sheet removed): every play is logged and silent.
  ASSERT_TRUE(audio->RemoveCueSheet("bgm"));
  // The good rows are put back, so the name and its cue are valid again and the removed bank is
  // the one thing left to fail.
  FillTable(Rows());
  sound->InitResource();
  log->lines.clear();
  Play("stype:bgm path:bgm_day");
  Step();
  EXPECT_EQ(log->Count("has no loaded bank"), 1);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
}

TEST_F(SoundCommandTest, TheSameMusicTwiceThenStopAllLeavesNothingSounding) {
  // Runs once without a music limit and once with a limit of one, because the second play of the
  // same piece treats the first differently in the two.
  for (const char* config : {kConfig, kOneMusicConfig}) {
    SCOPED_TRACE(config == kConfig ? "no limit" : "one piece at a time");
    UseConfig(config);
    Play("stype:bgm path:bgm_day ease:1");
    Step();
    Play("stype:bgm path:bgm_day ease:1");
    Play("stype:loopse path:lse_rain channel:a");
    Play("stype:loopse path:lse_rain channel:b");
    Step();
    // The newest music and the two loops make three. The bound is a minimum, so it leaves open
    // whether the first play of the music still sounds. The same cue on channels a and b counts as
    // two voices.
    EXPECT_GE(audio->Mixer().ActiveVoices(), 3);
    // Must also silence music that has been replaced and is no longer the channel's current
    // player; one frame later nothing may be left, not even a fade.
    sound->StopAll();
    Step();
    EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
  }
}

TEST_F(SoundCommandTest, WithTheMusicLimitNewMusicCrossFadesTheOldAway) {
  UseConfig(kOneMusicConfig);
  Play("stype:bgm path:bgm_title");
  std::shared_ptr<engine::CuePlayer> title = Music()->GetCurrentPlayer();
  Step(30);
  Play("stype:bgm path:bgm_day ease:1");
  std::shared_ptr<engine::CuePlayer> day = Music()->GetCurrentPlayer();
  ASSERT_NE(day, title);
  Step(15);  // half-way: both sound, the old one fading out
  EXPECT_EQ(title->Status(), CuePlayerStatus::Playing);
  EXPECT_EQ(day->Status(), CuePlayerStatus::Playing);
  // With the 15 frames before, this makes 35 frames, about 1.17 s since the new piece began and so
  // past the one-second cross-fade.
  Step(20);
  EXPECT_EQ(title->Status(), CuePlayerStatus::Stop) << "gone after the cross-fade";
  EXPECT_EQ(day->Status(), CuePlayerStatus::Playing);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 1);

  // Effects and loops have no limit.
  Play("stype:se path:se_click");
  Play("stype:se path:se_door");
  Play("stype:loopse path:lse_rain channel:a");
  Play("stype:loopse path:lse_wind channel:b");
  Step();
  // One piece of music, two effects and two loops. The second effect does not cut the first,
  // although both play through the same type.
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 5);

  // A piece already fading out is not pushed out again; the newest wins.
  Play("stype:bgm path:bgm_title ease:0");
  Play("stype:bgm path:bgm_day ease:0");
  Step(70);  // the effects' two seconds are over too
  EXPECT_EQ(Music()->CurBGM(), "bgm_day");
  EXPECT_EQ(Music()->GetCurrentPlayer()->Status(), CuePlayerStatus::Playing);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 3) << "one piece of music and the two loops";
}

TEST_F(SoundCommandTest, ASavedRecordReplaysTheMusicAndTheLoops) {
  Play("stype:bgm path:bgm_day ease:2");
  Play("stype:loopse path:lse_rain channel:rain");
  Play("stype:loopse path:lse_wind channel:wind");
  Play("stype:se path:se_door");
  Step();
  const Texts saved = List();
  ASSERT_EQ(saved.size(), 3u);

  // What a load does first: everything stops, the record starts empty.
  sound->StopAll();
  // Without this the comparison with the saved list could pass on the old entries, even if the
  // replay recorded nothing.
  Record()->ClearCommand();
  Step();
  ASSERT_EQ(audio->Mixer().ActiveVoices(), 0);

  avg::AVGModule* story = avg::GameEntry::AVGModule();
  ASSERT_NE(story, nullptr);
  // Takes the path of a load: the plan turns the saved lines into command class names and texts,
  // the story's factory builds the commands, and their Do both starts the sound and writes the
  // record again. The music keeps its ease, so it fades in over two seconds once more.
  for (const avg::SaveCommandReplayStep& step : avg::PlanSaveCommandReplay(saved)) {
    std::unique_ptr<avg::ActionBase> command = story->Actions().Create(step.ClassName, step.Text);
    ASSERT_NE(command, nullptr) << step.ClassName;
    command->Do();
  }
  Step();
  EXPECT_EQ(List(), saved) << "the replay records exactly what the first commands did";
  ASSERT_NE(Music()->GetCurrentPlayer(), nullptr);
  EXPECT_EQ(Music()->CurBGM(), "bgm_day");
  EXPECT_EQ(Music()->GetCurrentPlayer()->FadeInTime(), 2000);
  for (const char* channel : {"rain", "wind"}) {
    ASSERT_NE(Loops()->GetCurrentPlayer(channel), nullptr) << channel;
    EXPECT_EQ(Loops()->GetCurrentPlayer(channel)->Status(), CuePlayerStatus::Playing) << channel;
  }
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 3) << "no effect comes back";
}

TEST_F(SoundCommandTest, AStoryWithAMissingSoundGoesOn) {
  avg::AVGModule* story = avg::GameEntry::AVGModule();
  WriteFile(packed + "/Lua/AVG/Story/t.lua.bytes", R"(branch = branch or {}
function branch.f()
  Helper.ExecAction('PlaySoundAction', 'stype:bgm path:no_such_piece')
  Helper.ExecAction('PlaySoundAction', 'stype:loopse path:lse_rain channel:rain')
  Helper.Batch()
  Helper.ExecAction('StopSoundAction', 'stype:bgm ease:1')
  Helper.ExecAction('PlaySoundAction', 'stype:se path:se_click')
  Helper.Batch()
  Helper.EndFunction()
end
)");
  story->CallLuaFuncInFile("t.lua", "branch.f", false);
  ASSERT_NE(story->CurAM(), nullptr);
  story->StartAction();
  // The story is over when there is no action list or its position has reached the end. The list
  // is fetched anew on every poll because it can be gone by then.
  ASSERT_TRUE(RunUntil([&] {
    const avg::AVGActionManager* list = story->CurAM();
    return !list || list->Position() >= static_cast<int>(list->WaitingTalkList().size());
  }));
  EXPECT_EQ(log->Count("the sound table has no \"no_such_piece\""), 1);
  // The failed music play is not recorded, stopping music that never started adds nothing, and the
  // click is an effect, so the loop's entry alone remains.
  EXPECT_EQ(List(), Texts{"loopse|stype:loopse path:lse_rain channel:rain"});
  ASSERT_NE(Loops()->GetCurrentPlayer("rain"), nullptr);
  EXPECT_EQ(Loops()->GetCurrentPlayer("rain")->Status(), CuePlayerStatus::Playing);
}

// Absent keys read as 0, and crossFade is turned from seconds into whole milliseconds: 1.5 gives
// 1500, while 0.0004 is 0.4 ms and gives 0. Negative values, strings, a fractional maxCues, a
// maxCues of 65 and a crossFade of 601 are refused.
TEST(AudioConfigLimitTest, TheMusicLimitKeysAreReadAndBadOnesSkipTheCategory) {
  LogCapture log;
  struct Case {
    const char* entry;
    bool kept;
    // Compared just for entries that are kept; the zeros in the refused cases are fillers.
    int maxCues, crossFadeMs;
  };
  const std::vector<Case> cases = {
      {R"({"name": "BGM"})", true, 0, 0},
      {R"({"name": "BGM", "maxCues": 1, "crossFade": 1.5})", true, 1, 1500},
      {R"({"name": "BGM", "crossFade": 0.0004})", true, 0, 0},
      {R"({"name": "BGM", "maxCues": 0})", true, 0, 0},
      {R"({"name": "BGM", "maxCues": -1})", false, 0, 0},
      {R"({"name": "BGM", "maxCues": 1.5})", false, 0, 0},
      {R"({"name": "BGM", "maxCues": "1"})", false, 0, 0},
      {R"({"name": "BGM", "maxCues": 65})", false, 0, 0},
      {R"({"name": "BGM", "crossFade": -0.5})", false, 0, 0},
      {R"({"name": "BGM", "crossFade": "1"})", false, 0, 0},
      {R"({"name": "BGM", "crossFade": 601})", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    std::optional<engine::AudioConfig> config =
        engine::AudioConfig::Parse(std::string(R"({"categories": [)") + c.entry + "]}", "test");
    // A refused category is left out of the list, but the configuration around it still parses.
    ASSERT_TRUE(config.has_value());
    // Fatal, because the checks below index the first category and would read past an empty list.
    ASSERT_EQ(config->categories.size(), c.kept ? 1u : 0u);
    if (!c.kept) continue;
    EXPECT_EQ(config->categories[0].maxCues, c.maxCues);
    EXPECT_EQ(config->categories[0].crossFadeMs, c.crossFadeMs);
  }
}

}  // namespace
}  // namespace soundtest
