/*
 * Drives the sound manager through the SoundTest fixture, then single channels without it. A test
 * starts sounds by id, script name or loop channel, calls Step so that the mixer takes the change
 * up, and reads player status, fade times, active voices, the unlock list and the log. The tests
 * in the fixture share its sound, audio and log objects. A player has to be fetched while it is
 * still current, because the next play or a stop by type takes it out of that slot. The last three
 * tests check bankless channels, argument lists and the name and time helpers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/platform/File.h"
#include "src/screens/settings/GameSettingSystem.h"
#include "src/sound/BGMManager.h"
#include "src/sound/EffectSoundManager.h"
#include "src/sound/LoopEffectSoundManager.h"
#include "src/state/GameMenuSetting.h"
#include "tests/src/sound/SoundFixture.h"

namespace soundtest {
namespace {

using avg::ENUM_SOUNDTYPE;
using Ids = std::vector<std::uint32_t>;

TEST_F(SoundTest, StartUpRegistersTheConfigurationAndHandsEachChannelItsBank) {
  auto copied = engine::File::ReadBytes(persistent + "/avgsound.acf");
  // Both ASSERTs on optionals and pointers in this test come before the dereference that needs
  // them; an EXPECT here would go on and read an empty result.
  ASSERT_TRUE(copied);
  EXPECT_EQ(std::string(copied->begin(), copied->end()), kConfig);
  EXPECT_EQ(audio->AttachedDspBusSetting(), "DspBusSetting_0");
  EXPECT_TRUE(audio->GetBusLevels("BUS1").has_value()) << "the bus analyser is on";
  EXPECT_NE(sound->SoundSource(), nullptr);
  EXPECT_EQ(sound->CommonVoiceBankName(), "voice_common");

  struct Case {
    ENUM_SOUNDTYPE type;
    const char* cue;
  };
  for (const Case& c : {Case{ENUM_SOUNDTYPE::bgm, "bgm_title"}, Case{ENUM_SOUNDTYPE::effect, "se_click"},
                        Case{ENUM_SOUNDTYPE::loopeffect, "lse_rain"}}) {
    SCOPED_TRACE(c.cue);
    avg::BaseSoundManager* channel = Channel(c.type);
    ASSERT_NE(channel, nullptr);
    EXPECT_TRUE(channel->IsReady());
    ASSERT_NE(channel->Bank(), nullptr);
    EXPECT_TRUE(channel->Bank()->HasCue(c.cue));
  }
  // Neither voice kind has a channel object, so Channel gives null for them even though a common
  // voice bank name is set. Code that looks up a channel by type has to allow for that.
  EXPECT_EQ(Channel(ENUM_SOUNDTYPE::voice), nullptr);
  EXPECT_EQ(Channel(ENUM_SOUNDTYPE::commonvoice), nullptr);
}

TEST_F(SoundTest, BankNamesFollowTheConfiguration) {
  struct Case {
    ENUM_SOUNDTYPE type;
    std::string acb;
  };
  // The plain voice kind has no fixed bank and yields an empty name, while common voice yields its
  // sheet with the .acb ending that CommonVoiceBankName leaves off. The cast 7 checks that a value
  // with no bank of its own also ends in the empty name.
  const std::vector<Case> cases = {{ENUM_SOUNDTYPE::bgm, "bgm.acb"},
                                   {ENUM_SOUNDTYPE::effect, "se.acb"},
                                   {ENUM_SOUNDTYPE::loopeffect, "loopse.acb"},
                                   {ENUM_SOUNDTYPE::voice, ""},
                                   {ENUM_SOUNDTYPE::commonvoice, "voice_common.acb"},
                                   {static_cast<ENUM_SOUNDTYPE>(7), ""}};
  for (const Case& c : cases) EXPECT_EQ(avg::SoundManager::GetACBNameBySoundType(c.type), c.acb);
}

TEST_F(SoundTest, MusicFadesInAndUnlocksOnlyWhenPlayedByScriptName) {
  struct Case {
    const char* what;
    std::function<void(avg::SoundManager&)> play;
    std::string cue;
    int fadeInMs;
    Ids unlocked;  // the unlock list after the case
  };
  // The cases build on one another, because the unlock list lives on between them. Playing id 1
  // unlocks nothing; bgm_day by name adds 2; playing it again adds nothing; bgm_title by name adds
  // 1 at the end, giving {2, 1} in order of unlocking and not sorted. PlayBGM turns its ease into
  // milliseconds (1.25 becomes 1250), while both PlaySound forms fade in over 600.
  const std::vector<Case> cases = {
      {"title music by id", [](avg::SoundManager& s) { s.PlaySound(ENUM_SOUNDTYPE::bgm, 1u); }, "bgm_title", 600, {}},
      {"by script name", [](avg::SoundManager& s) { s.PlaySound(ENUM_SOUNDTYPE::bgm, "bgm_day", 1); }, "bgm_day", 600,
       {2}},
      {"PlayBGM ease 0, already unlocked", [](avg::SoundManager& s) { s.PlayBGM("bgm_day", 0); }, "bgm_day", 0, {2}},
      {"PlayBGM ease 1.25", [](avg::SoundManager& s) { s.PlayBGM("bgm_title", 1.25f); }, "bgm_title", 1250,
       {2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.play(*sound);
    auto* bgm = static_cast<avg::BGMManager*>(Channel(ENUM_SOUNDTYPE::bgm));
    EXPECT_EQ(bgm->CurBGM(), c.cue);
    std::shared_ptr<engine::CuePlayer> player = Current(ENUM_SOUNDTYPE::bgm);
    ASSERT_NE(player, nullptr);
    // The fader is attached even when the fade-in time is 0, as in the third case.
    EXPECT_TRUE(player->HasFader());
    EXPECT_EQ(player->FadeInTime(), c.fadeInMs);
    Step();
    EXPECT_EQ(player->Status(), CuePlayerStatus::Playing);
    EXPECT_EQ(Unlocked(), c.unlocked);
    // Silences this case's music before the next one starts; the unlock list is not touched by it.
    sound->StopAll();
  }
  EXPECT_EQ(log->Count("Cue player"), 0) << "every cue was found";
}

TEST_F(SoundTest, PlayingByScriptNameUnlocksTheIdOnceAndTheHigherIdOfASharedNameWins) {
  sound->PlaySound(ENUM_SOUNDTYPE::bgm, "bgm_day", -1);
  // A second play through the other entry point must not add id 2 again.
  sound->PlayBGM("bgm_day", 0.5f);
  EXPECT_EQ(Unlocked(), Ids{2});
  EXPECT_EQ(sound->SoundDataDic().at("bgm_dup"), "bgm_day");
  EXPECT_EQ(sound->SoundDataIdDic().at("bgm_dup"), 6u);
  // The script name bgm_dup leads to the same cue as bgm_day, yet 6 is added beside 2: unlocking
  // goes by the id behind the script name, not by the cue that sounds.
  sound->PlaySound(ENUM_SOUNDTYPE::bgm, "bgm_dup", -1);
  EXPECT_EQ(static_cast<avg::BGMManager*>(Channel(ENUM_SOUNDTYPE::bgm))->CurBGM(), "bgm_day");
  EXPECT_EQ(Unlocked(), (Ids{2, 6}));
}

TEST_F(SoundTest, UnknownNamesIdsAndKindsPlayNothingSayNothingAndUnlockNothing) {
  // Comparing with a count taken beforehand keeps the check independent of whatever may already be
  // sounding.
  const int voicesBefore = audio->Mixer().ActiveVoices();
  sound->PlaySound(ENUM_SOUNDTYPE::bgm, "no_such_piece", -1);
  sound->PlayBGM("no_such_piece", 1);
  sound->PlaySound(ENUM_SOUNDTYPE::bgm, 999u);
  // Id 1 and bgm_title are both known music, so in these two calls it is the kind, having no
  // channel, that makes the request come to nothing.
  sound->PlaySound(ENUM_SOUNDTYPE::voice, 1u);
  sound->PlaySound(ENUM_SOUNDTYPE::commonvoice, "bgm_title", -1);
  sound->PlayLoopEffectSound("no_such_loop", 0, "ch");
  sound->StopSound(ENUM_SOUNDTYPE::voice, 1);
  sound->StopSound(static_cast<ENUM_SOUNDTYPE>(9), 1);
  Step();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), voicesBefore);
  EXPECT_TRUE(Unlocked().empty());
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(SoundTest, NewMusicLeavesTheOldPlayingAndAStopByTypeEndsOnlyTheNewer) {
  sound->PlaySound(ENUM_SOUNDTYPE::bgm, "bgm_title", -1);
  // Taken now because the next play makes its own player the current one; this pointer is then the
  // test's only direct way to the older music.
  std::shared_ptr<engine::CuePlayer> first = Current(ENUM_SOUNDTYPE::bgm);
  sound->PlaySound(ENUM_SOUNDTYPE::bgm, "bgm_day", -1);
  std::shared_ptr<engine::CuePlayer> second = Current(ENUM_SOUNDTYPE::bgm);
  ASSERT_NE(first, second);
  Step();
  EXPECT_EQ(first->Status(), CuePlayerStatus::Playing);
  EXPECT_EQ(second->Status(), CuePlayerStatus::Playing);

  // A stop by type acts on the current player and empties that slot. It does not fall back to the
  // older music, which is why the second stop below changes nothing.
  sound->StopSound(ENUM_SOUNDTYPE::bgm, 0);
  Step();
  EXPECT_EQ(second->Status(), CuePlayerStatus::Stop);
  EXPECT_EQ(first->Status(), CuePlayerStatus::Playing);
  EXPECT_EQ(Current(ENUM_SOUNDTYPE::bgm), nullptr);
  sound->StopSound(ENUM_SOUNDTYPE::bgm, 0);  // nothing is current any more
  Step();
  EXPECT_EQ(first->Status(), CuePlayerStatus::Playing);

  sound->PlaySound(ENUM_SOUNDTYPE::bgm, "bgm_day", -1);
  Step();
  // The two voices are the very first music, never stopped so far, and the one just started.
  // StopAllSound has to end both, although only the newer is current.
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 2);
  Channel(ENUM_SOUNDTYPE::bgm)->StopAllSound();
  Step();
  EXPECT_EQ(first->Status(), CuePlayerStatus::Stop);
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
}

TEST_F(SoundTest, AMusicStopFadesOutOnlyForAnEase) {
  struct Case {
    float ease;
    int fadeOutMs;
    // Status one step after the stop: an ease of 0 has ended by then, while 1.5 seconds of fading
    // has barely begun.
    CuePlayerStatus rightAfter;
  };
  for (const Case& c : {Case{0, 0, CuePlayerStatus::Stop}, Case{1.5f, 1500, CuePlayerStatus::Playing}}) {
    SCOPED_TRACE(c.ease);
    sound->PlaySound(ENUM_SOUNDTYPE::bgm, 1u);
    std::shared_ptr<engine::CuePlayer> player = Current(ENUM_SOUNDTYPE::bgm);
    Step();
    sound->StopSound(ENUM_SOUNDTYPE::bgm, c.ease);
    EXPECT_EQ(player->FadeOutTime(), c.fadeOutMs);
    Step();
    EXPECT_EQ(player->Status(), c.rightAfter) << "a fading stop still sounds";
    // Thirty steps make a second, so sixty are two seconds, enough to outlast the 1500 ms fade.
    Step(60);
    EXPECT_EQ(player->Status(), CuePlayerStatus::Stop);
  }
}

// Players are stored under their cue name, so a second play of id 1 wants the key the first one
// holds. The channel must go on holding the displaced player, or nothing could stop it any more.
// The voice count shows the path: 2 after both plays, 1 after the stop by type, 0 after StopAll.
TEST_F(SoundTest, ReplayingTheSameMusicKeepsTheEarlierCopyWithinReachOfStopAll) {
  sound->PlaySound(ENUM_SOUNDTYPE::bgm, 1u);
  std::shared_ptr<engine::CuePlayer> first = Current(ENUM_SOUNDTYPE::bgm);
  sound->PlaySound(ENUM_SOUNDTYPE::bgm, 1u);
  std::shared_ptr<engine::CuePlayer> second = Current(ENUM_SOUNDTYPE::bgm);
  ASSERT_NE(first, second);
  first.reset();  // only the channel holds the displaced player now
  Step();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 2) << "the displaced copy sounds on";
  sound->StopSound(ENUM_SOUNDTYPE::bgm, 0);
  Step();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 1);
  sound->StopAll();
  Step();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
}

TEST_F(SoundTest, AFileNameWithAFolderOrExtensionIsStoredAndStoppedByItsBareCueName) {
  FillTable({{3, "bgm_path", "music/bgm_day.wav"}, {4, "bgm_ext", "bgm_title.ogg"},
             {12, "se_path", "se\\se_door.wav"}});
  // Has to follow FillTable, so that the manager knows the new script names before they are
  // played.
  sound->InitResource();
  struct Case {
    ENUM_SOUNDTYPE type;
    const char* script;
    const char* key;
  };
  for (const Case& c : {Case{ENUM_SOUNDTYPE::bgm, "bgm_path", "bgm_day"}, Case{ENUM_SOUNDTYPE::bgm, "bgm_ext", "bgm_title"},
                        Case{ENUM_SOUNDTYPE::effect, "se_path", "se_door"}}) {
    SCOPED_TRACE(c.script);
    sound->PlaySound(c.type, c.script, -1);
    Step();
    // The key must be the bare name: music/bgm_day.wav is stored as bgm_day, and se\se_door.wav,
    // with the other separator, as se_door. A play and a stop that formed the key differently
    // would miss each other.
    EXPECT_EQ(Channel(c.type)->Players()->count(c.key), 1u);
    std::shared_ptr<engine::CuePlayer> player = Current(c.type);
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->Status(), CuePlayerStatus::Playing);
    sound->StopSound(c.type, 0);
    Step();
    EXPECT_EQ(player->Status(), CuePlayerStatus::Stop);
    EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
  }
  EXPECT_EQ(log->Count("Cue player"), 0) << "the bare cue names are in the banks";
}

TEST_F(SoundTest, EffectsPlayOnceAndAStopByTypeEndsOnlyTheLast) {
  sound->PlaySound(ENUM_SOUNDTYPE::effect, 10u);
  std::shared_ptr<engine::CuePlayer> click = Current(ENUM_SOUNDTYPE::effect);
  sound->PlaySound(ENUM_SOUNDTYPE::effect, "se_door", 3);
  std::shared_ptr<engine::CuePlayer> door = Current(ENUM_SOUNDTYPE::effect);
  // Unlike music, an effect played by its script name leaves the unlock list alone.
  EXPECT_TRUE(Unlocked().empty());
  Step();
  sound->StopSound(ENUM_SOUNDTYPE::effect, 0);
  Step();
  EXPECT_EQ(door->Status(), CuePlayerStatus::Stop);
  EXPECT_EQ(click->Status(), CuePlayerStatus::Playing);
  // Seventy steps are about 2.3 seconds, just past the cue's length.
  Step(70);  // the two-second cue ends by itself: it does not loop
  // PlayEnd marks a cue that ran out by itself; one that was stopped reports Stop, as the door
  // does above.
  EXPECT_EQ(click->Status(), CuePlayerStatus::PlayEnd);
}

TEST_F(SoundTest, ALoopOnAChannelIsCutAtOnceByTheNextLoopOnIt) {
  auto* loops = static_cast<avg::LoopEffectSoundManager*>(Channel(ENUM_SOUNDTYPE::loopeffect));
  sound->PlayLoopEffectSound("lse_rain", 0, "ch1");
  std::shared_ptr<engine::CuePlayer> rain = loops->GetCurrentPlayer("ch1");
  ASSERT_NE(rain, nullptr);
  // Gives the old loop a fade of its own, so that the 0 read below can only come from the next
  // loop on the channel overriding it. Without this line a cut and an untouched player could look
  // alike.
  rain->SetFadeOutTime(800);
  Step();
  sound->PlayLoopEffectSound("lse_wind", 0, "ch1");
  std::shared_ptr<engine::CuePlayer> wind = loops->GetCurrentPlayer("ch1");
  EXPECT_EQ(rain->FadeOutTime(), 0);
  Step();
  EXPECT_EQ(rain->Status(), CuePlayerStatus::Stop);
  EXPECT_EQ(wind->Status(), CuePlayerStatus::Playing);
  EXPECT_EQ(loops->Channels().at("ch1"), "lse_wind");

  // A stop by channel fades by its ease; the channel keeps naming its file,
  // and the next loop there stops nothing.
  sound->StopLoopEffectSound(1, "ch1");
  EXPECT_EQ(wind->FadeOutTime(), 1000);
  EXPECT_EQ(loops->GetCurrentPlayer("ch1"), nullptr);
  // Had the stopped loop still counted as the channel's player, this start would cut it and reset
  // its fade to 0. The unchanged 1000 shows that it is left to finish fading.
  sound->PlayLoopEffectSound("lse_rain", 0, "ch1");
  EXPECT_EQ(wind->FadeOutTime(), 1000);
  sound->StopAll();
  // StopAll also clears the record of which file each channel names, which a stop by channel
  // leaves in place.
  EXPECT_TRUE(loops->Channels().empty());
}

TEST_F(SoundTest, LoopsStopByChannelOrByStopAllButNeverByType) {
  auto* loops = static_cast<avg::LoopEffectSoundManager*>(Channel(ENUM_SOUNDTYPE::loopeffect));
  sound->PlaySound(ENUM_SOUNDTYPE::loopeffect, "lse_rain", 2);  // on no channel
  sound->PlayLoopEffectSound("lse_wind", 0, "ch1");
  Step();
  // For loops a stop by type does nothing, and no loop was started on ch2, so both voices must
  // outlast these two calls.
  sound->StopSound(ENUM_SOUNDTYPE::loopeffect, 0);
  sound->StopLoopEffectSound(0, "ch2");
  Step();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 2);
  sound->StopLoopEffectSound(0, "ch1");
  Step();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 1);
  // Only loops on a channel get an entry. The remaining voice belongs to the loop started without
  // one, which can be ended by StopAll but not by a channel name.
  EXPECT_TRUE(loops->Players()->empty()) << "the loop on no channel is in no entry";
  sound->StopAll();
  Step();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
}

TEST_F(SoundTest, TheSameLoopOnTwoChannelsIsTwoLoopsEachStoppedByItsChannel) {
  auto* loops = static_cast<avg::LoopEffectSoundManager*>(Channel(ENUM_SOUNDTYPE::loopeffect));
  sound->PlayLoopEffectSound("lse_rain", 0, "a");
  std::shared_ptr<engine::CuePlayer> early = loops->GetCurrentPlayer("a");
  sound->PlayLoopEffectSound("lse_rain", 0, "b");
  std::shared_ptr<engine::CuePlayer> late = loops->GetCurrentPlayer("b");
  ASSERT_NE(early, nullptr);
  ASSERT_NE(late, nullptr);
  EXPECT_NE(early, late);
  // Two entries for one file show that the channel is part of what tells loops apart; going by the
  // cue name alone, the second start would displace the first.
  EXPECT_EQ(loops->Players()->size(), 2u);
  EXPECT_EQ(loops->GetCurrentPlayer("a"), early);
  Step();
  sound->StopLoopEffectSound(0, "a");
  Step();
  EXPECT_EQ(early->Status(), CuePlayerStatus::Stop);
  EXPECT_EQ(late->Status(), CuePlayerStatus::Playing);
  sound->StopLoopEffectSound(0, "b");
  Step();
  EXPECT_EQ(late->Status(), CuePlayerStatus::Stop);

  // Handing a channel over forgets it without silencing it; StopAll still
  // reaches the loop handed over, and one on no channel.
  sound->PlayLoopEffectSound("lse_wind", 0, "c");
  sound->PlaySound(ENUM_SOUNDTYPE::loopeffect, "lse_rain", 1);
  // The form of StopSound that takes a channel name returns the file the channel was naming and
  // forgets it, without stopping the player. A second call therefore finds nothing and returns an
  // empty string.
  EXPECT_EQ(loops->StopSound("c"), "lse_wind");
  EXPECT_EQ(loops->StopSound("c"), "");
  Step();
  // One voice is the loop handed over from channel c, the other the loop on no channel.
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 2);
  sound->StopAll();
  Step();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
}

TEST_F(SoundTest, CategoriesFollowTheMusicAndEffectVolumeChangesAndVoiceKeepsTheConfiguredValue) {
  avg::GameMenuSetting* settings = avg::GameEntry::GameDataManager()->GetgameMenuSetting();
  settings->VolDic[avg::ENUM_VOICESETTING_ITEM::BGMVol] = 0.5f;
  settings->VolDic[avg::ENUM_VOICESETTING_ITEM::EffectVol] = 0.4f;
  settings->VolDic[avg::ENUM_VOICESETTING_ITEM::VoiceVol] = 0.3f;
  // Run after the settings are written, so that the first case sees them in the categories: 0.5
  // for music and 0.4 for both effect categories.
  sound->InitResource();
  avg::GameSettingSystem* screen = avg::GameEntry::GameSystem()->GameSettingSystem();
  ASSERT_TRUE(screen->OnChangeBGMVolValueEvent());
  ASSERT_TRUE(screen->OnChangeEffectVolValueEvent());

  struct Case {
    const char* what;
    std::function<void()> change;
    float bgm, se, loopse, voice;
  };
  // Each change stays in force for the cases after it, so the expected values add up: music
  // remains at 0.2 once moved. The effect volume drives SE and LOOPSE together, and the voice
  // setting moves no category.
  const std::vector<Case> cases = {
      // The voice volume goes into each voice's own volume, not the category,
      // which would count it twice.
      {"start", [] {}, 0.5f, 0.4f, 0.4f, 1.0f},
      {"music", [&] { screen->OnChangeBGMVolValueEvent()(0.2f); }, 0.2f, 0.4f, 0.4f, 1.0f},
      {"effect", [&] { screen->OnChangeEffectVolValueEvent()(0.7f); }, 0.2f, 0.7f, 0.7f, 1.0f},
      {"voice setting", [&] { settings->VolDic[avg::ENUM_VOICESETTING_ITEM::VoiceVol] = 0.9f; }, 0.2f, 0.7f, 0.7f,
       1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_FLOAT_EQ(*audio->CategoryVolume("BGM"), c.bgm);
    EXPECT_FLOAT_EQ(*audio->CategoryVolume("SE"), c.se);
    EXPECT_FLOAT_EQ(*audio->CategoryVolume("LOOPSE"), c.loopse);
    EXPECT_FLOAT_EQ(*audio->CategoryVolume("VOICE"), c.voice);
  }
}

TEST_F(SoundTest, StopAllAlsoStopsTheSoundSource) {
  engine::AudioSource* source = sound->SoundSource();
  ASSERT_NE(source, nullptr);
  sound->PlaySound(ENUM_SOUNDTYPE::bgm, 1u);
  sound->PlaySound(ENUM_SOUNDTYPE::effect, 10u);
  sound->PlayLoopEffectSound("lse_rain", 0, "ch1");
  Step();
  // One voice each for the music, the effect and the loop.
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 3);
  sound->StopAll();
  Step();
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(SoundTest, TheRoutineLoadersReadTheBanksAgain) {
  bool channelsDone = false;
  engine::RoutineHandle run = sound->LoadCueSheets([&] { channelsDone = true; });
  // The loader is a routine that advances with the frames, so the test has to step until it ends.
  // The limit of sixty steps turns a loader that never finishes into a failed check instead of a
  // hang.
  for (int i = 0; i < 60 && run.Running(); ++i) Step();
  EXPECT_TRUE(channelsDone);
  for (const char* sheet : {"bgm.acb", "se.acb", "loopse.acb"}) EXPECT_NE(audio->GetBank(sheet), nullptr) << sheet;
  // The channel must hold the very bank that the audio system now has under that name, not one
  // from before the reload.
  EXPECT_EQ(Channel(ENUM_SOUNDTYPE::bgm)->Bank(), audio->GetBank("bgm.acb"));

  std::string loaded;
  // This form loads one named sheet and reports the name as it was passed in. The bank is then
  // found under voice_common without an ending, unlike the three channel sheets above.
  run = sound->LoadCueSheets([&](const std::string& acb) { loaded = acb; }, "avgsound.acf", "voice_common");
  for (int i = 0; i < 60 && run.Running(); ++i) Step();
  EXPECT_EQ(loaded, "voice_common");
  ASSERT_NE(audio->GetBank("voice_common"), nullptr);
  EXPECT_TRUE(audio->GetBank("voice_common")->HasCue("cv_title"));
}

// Channels on their own, before their bank step has ended.
TEST(SoundChannelTest, AChannelWithoutItsBankWarnsAndPlaysNothing) {
  LogCapture log;
  avg::BGMManager bgm;
  avg::EffectSoundManager effect;
  avg::LoopEffectSoundManager loops;
  bgm.PlaySound("bgm_title", -1);
  bgm.PlaySound("bgm_title", avg::SoundArgs{1.0f});
  effect.PlaySound("se_click", -1);
  loops.PlayLoopEffectSound("lse_rain", 0, "ch");
  // One warning for each of the four play calls, whichever form or channel was used.
  EXPECT_EQ(log.Count("has no bank yet"), 4);
  EXPECT_EQ(bgm.GetCurrentPlayer(), nullptr);
  EXPECT_EQ(loops.GetCurrentPlayer("ch"), nullptr);
  // Before Init there is no player table at all, only null. The stop calls that follow must
  // therefore cope with a missing table, not just an empty one.
  EXPECT_EQ(bgm.Players(), nullptr);
  bgm.StopSound(1);
  effect.StopSound(1);
  loops.StopSound(1, avg::SoundArgs{std::string("ch")});
  bgm.StopAllSound();
  loops.StopAllSound();
  EXPECT_EQ(loops.StopSound("ch"), "");
}

TEST(SoundChannelTest, ArgumentListsOfTheWrongShapeAreRejected) {
  LogCapture log;
  avg::BGMManager bgm;
  avg::LoopEffectSoundManager loops;
  // Init creates the player table even when given no bank, which is why Players can be
  // dereferenced at the end of this test.
  bgm.Init(nullptr);
  loops.Init(nullptr);
  // Music takes a fade-in time first, so an empty list and a text in its place give one warning
  // each. A loop needs a count and a channel, and stopping one needs a channel name, which the
  // number 3 is not.
  bgm.PlaySound("bgm_title", avg::SoundArgs{});
  bgm.PlaySound("bgm_title", avg::SoundArgs{std::string("soon")});
  loops.PlaySound("lse_rain", avg::SoundArgs{std::string("ch")});
  loops.StopSound(1, avg::SoundArgs{3});
  EXPECT_EQ(log.Count("needs a fade-in time"), 2);
  EXPECT_EQ(log.Count("needs a loop count and a channel"), 1);
  EXPECT_EQ(log.Count("needs a channel name"), 1);
  EXPECT_TRUE(bgm.Players()->empty());
  EXPECT_TRUE(loops.Players()->empty());
}

TEST(SoundChannelTest, NamesAndTimes) {
  struct Case {
    std::string path, cue;
  };
  // The name starts after the last slash or backslash and ends before the last dot, so a\b.c.d
  // gives b.c. A dot in first place does not begin an extension, so .hidden stays whole.
  for (const Case& c : {Case{"bgm_day", "bgm_day"}, Case{"music/bgm_day.wav", "bgm_day"}, Case{"a\\b.c.d", "b.c"},
                        Case{".hidden", ".hidden"}})
    EXPECT_EQ(avg::BaseSoundManager::CueName(c.path), c.cue) << c.path;
  struct Time {
    float seconds;
    int ms;
  };
  // Seconds become whole milliseconds by rounding: 0.4 ms gives 0 and 0.6 ms gives 1. Negative
  // times give 0. At the top, 1e9 seconds would be 1e12 ms, more than a 32-bit int holds, so the
  // result is held at kMaxFadeMs.
  for (const Time& t : {Time{0, 0}, Time{-1, 0}, Time{0.0004f, 0}, Time{0.0006f, 1}, Time{1.5f, 1500},
                        Time{0.3f, 300}, Time{1e9f, engine::CuePlayer::kMaxFadeMs}})
    EXPECT_EQ(avg::BaseSoundManager::ToMs(t.seconds), t.ms) << t.seconds;
}

}  // namespace
}  // namespace soundtest
