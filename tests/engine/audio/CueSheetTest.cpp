/*
 * Adds cue sheets from bytes and from files and checks how their banks appear, fail, get replaced
 * and go away. Adding returns a sheet at once in the loading state; a later frame either gives it
 * a bank or marks it failed. Removing a sheet empties its bank even for holders of a pointer to
 * it, and stops the players using it. The tests therefore check the sheet, the bank and the lookup
 * by name separately.
 */
#include <gtest/gtest.h>

#include <functional>

#include "AudioFixture.h"

using namespace engine;
using audiotest::Cue;
using audiotest::ToneWav;

namespace {

class AudioCueSheetTest : public audiotest::AudioTest {};

TEST_F(AudioCueSheetTest, BankFromBytesLoadsOnALaterFrameAndKnowsItsCuesAndLengths) {
  struct Case {
    const char* cue;
    int rate;
    int channels;
    int ms;
  };
  const Case cases[] = {
      {"stereo_48k", 48000, 2, 1000},
      {"mono_48k", 48000, 1, 250},
      {"stereo_44k", 44100, 2, 500},
      {"mono_22k", 22050, 1, 1500},
  };
  std::vector<BankCue> cues;
  // Source rates and channel counts vary on purpose: the length in milliseconds must survive
  // conversion, as when 22050 samples at 44.1 kHz become about 24000 at 48 kHz.
  for (const Case& c : cases)
    cues.push_back(Cue(c.cue, ToneWav(c.rate, std::vector<float>(static_cast<std::size_t>(c.channels), 0.5f), c.ms)));

  auto sheet = audio->AddCueSheet("se", AudioBank::Write(cues));
  EXPECT_TRUE(sheet->IsLoading());
  EXPECT_FALSE(sheet->Bank());
  EXPECT_FALSE(audio->GetBank("se")) << "no bank before it is decoded";
  Frame();
  ASSERT_FALSE(sheet->IsLoading());
  ASSERT_FALSE(sheet->Failed());
  auto bank = audio->GetBank("se");
  // The lookup by name and the sheet hand out the same bank object, not two copies.
  ASSERT_EQ(bank, sheet->Bank());
  EXPECT_EQ(bank->Name(), "se");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue);
    EXPECT_TRUE(bank->HasCue(c.cue));
    EXPECT_NEAR(bank->CueLengthMs(c.cue), c.ms, 1) << "resampled lengths may differ by a sample";
  }
  EXPECT_FALSE(bank->HasCue("Stereo_48k")) << "cue names are exact";
}

TEST_F(AudioCueSheetTest, BankFromAFileLoadsTheSameWay) {
  const std::string path = WriteFile("bgm.acb", AudioBank::Write({Cue("title", ToneWav(48000, {0.3f}, 2000), true)}));
  auto sheet = audio->AddCueSheetFile("bgm", path);
  EXPECT_TRUE(sheet->IsLoading());
  Frame();
  ASSERT_FALSE(sheet->IsLoading());
  ASSERT_TRUE(sheet->Bank());
  EXPECT_EQ(sheet->Bank()->CueLengthMs("title"), 2000);
  EXPECT_TRUE(sheet->Bank()->GetCueInfo("title")->loop);
  EXPECT_EQ(audio->GetCueSheet("bgm"), sheet);
}

TEST_F(AudioCueSheetTest, TruncatedGarbageOrMissingBankIsALoggedFailure) {
  const std::vector<std::uint8_t> good = AudioBank::Write({Cue("a", ToneWav(48000, {0.5f}, 100))});
  // Half of a valid bank starts out well formed, so the failure has to be noticed further in than
  // with the garbage case.
  const std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  const std::string emptyFile = WriteFile("empty.acb", std::string());
  struct Case {
    const char* what;
    // Wrapping the call delays the add until the loop runs it, after the log counts are reset, so
    // each case counts just its own lines.
    std::function<std::shared_ptr<CueSheet>()> add;
  };
  const Case cases[] = {
      {"truncated", [&] { return audio->AddCueSheet("bad", truncated); }},
      {"garbage", [&] { return audio->AddCueSheet("bad", {'n', 'o', 't', ' ', 'a', ' ', 'b', 'a', 'n', 'k', '.', '.', '.', '.', '.', '.', '.'}); }},
      {"empty", [&] { return audio->AddCueSheet("bad", {}); }},
      {"missing file", [&] { return audio->AddCueSheetFile("bad", "/nonexistent/dir/bad.acb"); }},
      {"empty file", [&] { return audio->AddCueSheetFile("bad", emptyFile); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ResetCounts();
    // The cases share one name, so each add replaces the failed sheet of the case before; that
    // replacement must not log an error either.
    auto sheet = c.add();
    Frame();
    EXPECT_FALSE(sheet->IsLoading());
    EXPECT_TRUE(sheet->Failed());
    EXPECT_FALSE(audio->GetBank("bad"));
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  }
}

TEST_F(AudioCueSheetTest, RemovedCueSheetsCuesAreGoneAndItsPlayersStop) {
  auto bank = LoadBank("voice_ch01", {Cue("v1", ToneWav(48000, {0.5f}, 1000), true), Cue("v2", ToneWav(48000, {0.5f}, 300))});
  auto other = LoadBank("se", {Cue("click", ToneWav(48000, {0.5f}, 1000), true)});
  ASSERT_TRUE(bank && other);
  CuePlayer voice, effect;
  voice.SetCue(bank, "v1");
  effect.SetCue(other, "click");
  voice.Start();
  effect.Start();
  Frame();
  ASSERT_EQ(voice.Status(), CuePlayerStatus::Playing);

  EXPECT_TRUE(audio->RemoveCueSheet("voice_ch01"));
  EXPECT_FALSE(audio->GetCueSheet("voice_ch01"));
  EXPECT_FALSE(audio->GetBank("voice_ch01"));
  // The test still holds this bank, so removal has to clear the cues itself and cannot rely on the
  // last reference going away.
  EXPECT_FALSE(bank->HasCue("v1"));
  EXPECT_FALSE(bank->HasCue("v2"));
  EXPECT_EQ(bank->CueLengthMs("v1"), -1);
  EXPECT_EQ(voice.Status(), CuePlayerStatus::Stop);
  EXPECT_EQ(effect.Status(), CuePlayerStatus::Playing) << "other sheets play on";

  Log::ResetCounts();
  // The player still refers to the emptied bank, so this start finds no cue and ends in Error
  // instead of sounding.
  voice.Start();
  EXPECT_EQ(voice.Status(), CuePlayerStatus::Error);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  EXPECT_FALSE(audio->RemoveCueSheet("voice_ch01")) << "a second removal finds nothing";
}

TEST_F(AudioCueSheetTest, SheetRemovedWhileLoadingNeverLoadsAndSameNameReplaces) {
  auto first = audio->AddCueSheet("v", AudioBank::Write({Cue("a", ToneWav(48000, {0.5f}, 100))}));
  // No frame has run since the add, so the load is still pending and must be dropped, not finished
  // by the next Frame.
  EXPECT_TRUE(audio->RemoveCueSheet("v"));
  EXPECT_FALSE(first->IsLoading());
  Frame();
  EXPECT_FALSE(first->Bank());

  auto older = LoadBank("v", {Cue("a", ToneWav(48000, {0.5f}, 100))});
  auto newer = audio->AddCueSheet("v", AudioBank::Write({Cue("b", ToneWav(48000, {0.5f}, 100))}));
  // The older bank is emptied by the add itself, before the newer one has loaded.
  EXPECT_FALSE(older->HasCue("a")) << "the replaced sheet is removed";
  Frame();
  ASSERT_TRUE(audio->GetBank("v"));
  EXPECT_TRUE(audio->GetBank("v")->HasCue("b"));
  EXPECT_FALSE(audio->GetBank("v")->HasCue("a"));
}

}  // namespace
