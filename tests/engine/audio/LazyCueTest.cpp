#include <gtest/gtest.h>

#include <cstring>

#include "AudioFixture.h"

using namespace engine;
using audiotest::Cue;
using audiotest::ToneWav;

namespace {

// The sample's own source layout: 16-bit mono at 22,050 Hz, held so and
// resampled to the mixer's format as it mixes.
std::vector<std::uint8_t> SampleTone(int ms, double hz) { return ToneWav(22050, {0.5f}, ms, hz); }

class LazyCueTest : public audiotest::AudioTest {
 protected:
  // The damaged cue has the start of a RIFF file but no usable audio. The bank still loads, since
  // the contents of a cue are not decoded until it is started.
  std::shared_ptr<AudioBank> bank = LoadBank("se", {
                                                       Cue("short", SampleTone(200, 440), false, "SE"),
                                                       Cue("loop", SampleTone(300, 330), true, "SE"),
                                                       Cue("other", SampleTone(500, 550), false, "SE"),
                                                       Cue("damaged", {'R', 'I', 'F', 'F', 9, 0, 0, 0, 'W', 'A', 'V',
                                                                       'E', 'd', 'a', 't', 'a'},
                                                           false, "SE"),
                                                   });

  // What the cue's whole file decodes to on its own.
  std::vector<float> Reference(const std::vector<std::uint8_t>& wav) {
    // The gtest ASSERT macros need a function returning void, so a failed decode is reported with
    // EXPECT and gives an empty vector, which callers check for.
    auto pcm = DecodeAudio(wav, "reference");
    EXPECT_TRUE(pcm);
    return pcm ? pcm->samples : std::vector<float>{};
  }
};

TEST_F(LazyCueTest, PlayedCueSoundsAsItsFileDecodedWhole) {
  const std::vector<float> want = Reference(SampleTone(200, 440));
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(bank->DecodedBytes(), 0u) << "loading a bank decodes nothing";

  CuePlayer player;
  player.SetCue(bank, "short");
  player.Start();
  // 200 ms of 16-bit mono at 22,050 Hz.
  EXPECT_EQ(bank->DecodedBytes(), 4410u * sizeof(std::int16_t)) << "only the played cue is decoded, as it is";
  const std::vector<float> heard = Render(want.size() / kAudioChannels);
  ASSERT_EQ(heard.size(), want.size());
  // A 16-bit file resampled as it mixes gives the samples of its float
  // decode: the same filter over the same exact values.
  for (std::size_t i = 0; i < want.size(); ++i)
    ASSERT_NEAR(heard[i], want[i], audiotest::kSumOrder) << "sample " << i;
  Frame();
  EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
  EXPECT_EQ(bank->DecodedBytes(), 0u) << "the samples go once nothing plays them";

  // Played again, the cue decodes again and mixes the very same samples.
  player.Start();
  const std::vector<float> again = Render(want.size() / kAudioChannels);
  EXPECT_EQ(again, heard);
}

TEST_F(LazyCueTest, LoopRunsSeamlesslyAcrossItsLoopPoint) {
  // The loop plays as the file's samples laid end to end would, decoded in
  // one go: across each loop point the filter reads the next pass's start.
  const std::vector<float> one = Reference(SampleTone(300, 330));
  const std::size_t length = one.size() / kAudioChannels;
  ASSERT_GT(length, 0u);
  auto source = DecodeCue(SampleTone(300, 330), "source");
  ASSERT_TRUE(source);
  std::vector<float> fourPasses;
  for (int pass = 0; pass < 4; ++pass)
    for (std::int16_t s : source->samples) fourPasses.push_back(static_cast<float>(s) / 32767.0f);
  const std::vector<float> want = Reference(audiotest::WavOf(fourPasses, 22050, 1));
  CuePlayer player;
  player.SetCue(bank, "loop");
  player.Start();
  // Three and a half lengths in odd-sized pulls, as frames of any length ask.
  std::vector<float> heard;
  for (std::size_t got = 0; got < length * 7 / 2;) {
    const std::size_t n = std::min<std::size_t>(1601, length * 7 / 2 - got);
    std::vector<float> part = Render(n);
    heard.insert(heard.end(), part.begin(), part.end());
    got += n;
  }
  ASSERT_LE(heard.size(), want.size());
  for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_NEAR(heard[i], want[i], audiotest::kSumOrder) << "frame " << i / 2;
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
  EXPECT_EQ(bank->DecodedBytes(), source->Bytes()) << "a looping cue is decoded once, not per play";
}

TEST_F(LazyCueTest, DamagedCueIsLoggedOnceStaysSilentAndSparesTheOthers) {
  Log::ResetCounts();
  CuePlayer damaged;
  damaged.SetCue(bank, "damaged");
  for (int i = 0; i < 3; ++i) {
    // The failure is remembered for the cue, so later starts report Error again without another
    // log line.
    damaged.Start();
    EXPECT_EQ(damaged.Status(), CuePlayerStatus::Error);
  }
  EXPECT_EQ(Log::Count(LogLevel::Error), 1) << "one line for the cue, however often it is started";
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);

  CuePlayer other;
  other.SetCue(bank, "other");
  other.Start();
  Frame();
  EXPECT_EQ(other.Status(), CuePlayerStatus::Playing);
  EXPECT_GT(audiotest::PeakOf(Render(2400)).left, 0.4f);
  damaged.Stop();
  EXPECT_EQ(damaged.Status(), CuePlayerStatus::Stop) << "a Stop clears the error";
}

TEST_F(LazyCueTest, RemovedSheetsPlaybacksEndAndItsSamplesGo) {
  CuePlayer player;
  player.SetCue(bank, "loop");
  player.Start();
  Frame();
  ASSERT_GT(bank->DecodedBytes(), 0u);
  EXPECT_TRUE(audio->RemoveCueSheet("se"));
  // No frame runs between the removal and these checks, so voices and samples must be gone as soon
  // as the call returns.
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
  EXPECT_EQ(bank->DecodedBytes(), 0u);
  EXPECT_EQ(bank->EncodedBytes(), 0u);
  player.Start();
  EXPECT_EQ(player.Status(), CuePlayerStatus::Error);
}

}  // namespace
