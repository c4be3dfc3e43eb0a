/*
 * Checks that a bank keeps its cues encoded and decodes one when it is started. DecodedBytes shows
 * when samples are held: zero after loading, the size of the cue while it plays, and zero again
 * once its playback is over or its sheet is removed. The sound is compared sample by sample with
 * the same file decoded in one go, so lazy decoding must not change the result, not even across a
 * loop point.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AudioFixture.h"

using namespace engine;
using audiotest::Cue;
using audiotest::ToneWav;

namespace {

// The sample's own source layout: 16-bit mono at 22,050 Hz, resampled to the
// mixer's format when decoded.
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

TEST_F(LazyCueTest, PlayedCueSoundsExactlyAsItsFileDecodedWhole) {
  const std::vector<float> want = Reference(SampleTone(200, 440));
  ASSERT_FALSE(want.empty());
  EXPECT_EQ(bank->DecodedBytes(), 0u) << "loading a bank decodes nothing";

  CuePlayer player;
  player.SetCue(bank, "short");
  player.Start();
  EXPECT_EQ(bank->DecodedBytes(), want.size() * sizeof(float)) << "only the played cue is decoded";
  // Render counts sample frames while the vector counts floats, hence the division by the channel
  // count.
  const std::vector<float> heard = Render(want.size() / kAudioChannels);
  ASSERT_EQ(heard.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i)
    ASSERT_EQ(heard[i], want[i]) << "sample " << i;
  // The render took exactly the cue's samples; one more frame runs before the end state and the
  // release of the samples are checked.
  Frame();
  EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
  EXPECT_EQ(bank->DecodedBytes(), 0u) << "the samples go once nothing plays them";

  // Played again, the cue decodes again to the same samples.
  player.Start();
  const std::vector<float> again = Render(want.size() / kAudioChannels);
  EXPECT_EQ(again, want);
}

TEST_F(LazyCueTest, LoopRunsSeamlesslyAcrossItsLoopPoint) {
  const std::vector<float> one = Reference(SampleTone(300, 330));
  const std::size_t length = one.size() / kAudioChannels;
  ASSERT_GT(length, 0u);
  CuePlayer player;
  player.SetCue(bank, "loop");
  player.Start();
  // Three and a half lengths in odd-sized pulls, as frames of any length ask.
  std::vector<float> heard;
  for (std::size_t got = 0; got < length * 7 / 2;) {
    // At a length of 14400 frames the target is 50400: 31 pulls of 1601 and a last one of 769. The
    // ninth pull covers frames 12808 to 14408, so the loop point falls inside it.
    const std::size_t n = std::min<std::size_t>(1601, length * 7 / 2 - got);
    std::vector<float> part = Render(n);
    heard.insert(heard.end(), part.begin(), part.end());
    got += n;
  }
  for (std::size_t f = 0; f < heard.size() / kAudioChannels; ++f) {
    // Wraps the position into one play: with a length of 14400, frame 14400 must equal frame 0
    // again, with no gap or repeated sample.
    const std::size_t at = f % length;
    ASSERT_EQ(heard[f * 2], one[at * 2]) << "frame " << f << " (" << at << " into a play)";
    ASSERT_EQ(heard[f * 2 + 1], one[at * 2 + 1]) << "frame " << f;
  }
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
  EXPECT_EQ(bank->DecodedBytes(), one.size() * sizeof(float)) << "a looping cue is decoded once, not per play";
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
