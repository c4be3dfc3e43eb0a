/*
 * Tones encoded to Ogg Vorbis in memory take two ways into the engine, as cues of a bank and as a
 * clip made straight from bytes. Both are checked for length, the played cue also for level and
 * end, and a clip cut to 60 bytes for refusal.
 */
#include <gtest/gtest.h>

#include "AudioFixture.h"
#include "OggFixture.h"
#include "engine/audio/AudioClip.h"

using namespace engine;
using audiotest::Cue;

namespace {

class AudioOggTest : public audiotest::AudioTest {};

TEST_F(AudioOggTest, OggCuesDecodeToTheirLengthAndPlay) {
  struct Case {
    const char* cue;
    int rate;
    int channels;
    int ms;
  };
  const Case cases[] = {{"stereo_48k", 48000, 2, 1000}, {"mono_44k", 44100, 1, 500}};
  std::vector<BankCue> cues;
  for (const Case& c : cases) {
    auto ogg = audiotest::ToneOgg(c.rate, c.channels, c.ms, 0.5f);
    ASSERT_FALSE(ogg.empty());
    cues.push_back(Cue(c.cue, std::move(ogg), false, "SE"));
  }
  auto bank = LoadBank("ogg", cues);
  ASSERT_TRUE(bank);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cue);
    ASSERT_TRUE(bank->HasCue(c.cue));
    EXPECT_NEAR(bank->CueLengthMs(c.cue), c.ms, 2);
  }
  CuePlayer player;
  player.SetCue(bank, "stereo_48k");
  player.Start();
  Frame();
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
  EXPECT_NEAR(audiotest::PeakOf(Render(4800)).left, 0.5f, 0.05f) << "lossy, but the level holds";
  // The cue does not loop, so these frames must outlast what is left of its 1000 ms for the status
  // to reach PlayEnd.
  Frame(30);
  EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
}

TEST_F(AudioOggTest, OggClipDecodes) {
  auto clip = AudioClip::FromBytes("ogg", audiotest::ToneOgg(48000, 2, 750, 0.3f));
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Length(), 0.75f, 0.002f);
}

TEST_F(AudioOggTest, CorruptOggIsALoggedError) {
  auto ogg = audiotest::ToneOgg(48000, 1, 300, 0.5f);
  // Too short for the codebook header a Vorbis decoder needs before its first sample.
  ogg.resize(60);  // the first page only, cut short
  // Reset after encoding, so the count covers FromBytes alone.
  Log::ResetCounts();
  EXPECT_FALSE(AudioClip::FromBytes("cut", ogg));
  EXPECT_GE(Log::Count(LogLevel::Error), 1);
}

}  // namespace
