// Ogg Vorbis tunes stream: the frames equal the file decoded whole, a loop
// rewinds seamlessly, and a file cut short stops where its data ends and is
// logged once.
#include <gtest/gtest.h>

#include <cstring>

#include "AudioFixture.h"
#include "OggFixture.h"
#include "engine/audio/AudioStream.h"

using namespace engine;
using audiotest::Cue;
using audiotest::ToneOgg;

namespace {

// Where the last page of an Ogg file starts.
std::size_t LastPage(const std::vector<std::uint8_t>& ogg) {
  std::size_t last = 0;
  // The bound keeps the four compared bytes inside the data. Later matches overwrite earlier ones,
  // and data without a match, or empty data, gives 0.
  for (std::size_t i = 0; i + 4 <= ogg.size(); ++i)
    if (std::memcmp(ogg.data() + i, "OggS", 4) == 0) last = i;
  return last;
}

// The tunes last 5.5 seconds or more, and the tests count on the bank streaming cues of that
// length. Members are initialised in the order they are declared, so longTune has to stay above
// cut, which is made from it.
class OggStreamTest : public audiotest::AudioTest {
 protected:
  const std::vector<std::uint8_t> tune = ToneOgg(22050, 1, 6000, 0.5f, 220);
  const std::vector<std::uint8_t> stereo = ToneOgg(44100, 2, 5500, 0.4f, 330);
  // Twelve seconds cut inside the last page: what is left still streams.
  const std::vector<std::uint8_t> longTune = ToneOgg(22050, 1, 12000, 0.5f, 250);
  // The cut falls halfway between the last page's start and the end of the file: with a last page
  // at 1000 and a size of 1600, 1300 bytes remain.
  const std::vector<std::uint8_t> cut = Cut(longTune, (LastPage(longTune) + longTune.size()) / 2);


  // The size must not exceed that of the bytes, or the end iterator would run past them.
  static std::vector<std::uint8_t> Cut(const std::vector<std::uint8_t>& bytes, std::size_t size) {
    return std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
  }
  // The reference the streams are compared with: interleaved samples, kAudioChannels per frame. A
  // failed decode is recorded and gives an empty vector; an ASSERT could not be used in a function
  // that returns a value.
  static std::vector<float> Whole(const std::vector<std::uint8_t>& bytes) {
    auto pcm = DecodeAudio(bytes, "reference");
    EXPECT_TRUE(pcm);
    return pcm ? pcm->samples : std::vector<float>{};
  }
  std::vector<float> Pull(std::size_t frames, std::size_t perPull) {
    std::vector<float> heard;
    for (std::size_t got = 0; got < frames;) {
      // The last piece takes what remains: 3000 frames at 1600 a pull come as 1600 and 1400.
      const std::size_t n = std::min(perPull, frames - got);
      std::vector<float> part = Render(n);
      heard.insert(heard.end(), part.begin(), part.end());
      got += n;
    }
    return heard;
  }
};

TEST_F(OggStreamTest, StreamedTuneEqualsTheFileDecodedWhole) {
  ASSERT_FALSE(tune.empty());
  auto bank = LoadBank("bgm", {Cue("tune", tune, false, "BGM"), Cue("stereo", stereo, false, "BGM")});
  for (const char* name : {"tune", "stereo"}) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(bank->Streams(name));
    const std::vector<float> want = Whole(std::string_view(name) == "tune" ? tune : stereo);
    const std::size_t frames = want.size() / kAudioChannels;
    // The expected length is worked out from a buffer with a frame count and no samples.
    EXPECT_EQ(bank->CueLengthMs(name), (PcmBuffer{{}, frames}.Milliseconds())) << "the length needs no decode";
    CuePlayer player;
    player.SetCue(bank, name);
    player.Start();
    // The 300 frames past the end let the mixer run out of data, so the player can reach PlayEnd.
    // They also keep heard longer than want, which the loop below indexes by.
    const std::vector<float> heard = Pull(frames + 300, 1600);
    // Compared exactly although Vorbis is lossy: both sides decode the same bytes, so the encoding
    // loss is the same in each.
    for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(heard[i], want[i]) << "sample " << i;
    EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
  }
  // Still zero after both cues played, as Whole decodes apart from the bank.
  EXPECT_EQ(bank->DecodedBytes(), 0u);
}

TEST_F(OggStreamTest, LoopRewindsSeamlessly) {
  auto bank = LoadBank("bgm", {Cue("tune", tune, true, "BGM")});
  const std::vector<float> one = Whole(tune);
  const std::size_t length = one.size() / kAudioChannels;
  CuePlayer player;
  player.SetCue(bank, "tune");
  player.Start();
  // Two and a quarter passes cross the loop point twice. With a length of 100 that is 225 frames,
  // and frame 210 must equal frame 10 of the single pass.
  const std::vector<float> heard = Pull(length * 9 / 4, 1601);
  for (std::size_t f = 0; f < heard.size() / kAudioChannels; ++f) {
    const std::size_t at = f % length;
    ASSERT_EQ(heard[f * 2], one[at * 2]) << "frame " << f << " (" << at << " into a pass)";
    ASSERT_EQ(heard[f * 2 + 1], one[at * 2 + 1]) << "frame " << f;
  }
}

TEST_F(OggStreamTest, TuneCutShortStopsAndIsLoggedOnce) {
  // The cut cue is marked as looping, so its stop below comes from the missing data and not from
  // an ordinary end.
  auto bank = LoadBank("bgm", {Cue("cut", cut, true, "BGM"), Cue("fine", tune, false, "BGM")});
  ASSERT_TRUE(bank->Streams("cut"));
  // Measured on the uncut tune, so the loop below runs for twice the full length and a cue that
  // wrongly looped would still be playing.
  const std::size_t full = Whole(longTune).size() / kAudioChannels;
  // Reset after the bank is loaded and the reference decoded, so the counts below cover playback.
  Log::ResetCounts();
  CuePlayer player;
  player.SetCue(bank, "cut");
  // The second play restarts the same player on the same cue, which must stop again without a
  // second log line.
  for (int play = 0; play < 2; ++play) {
    SCOPED_TRACE(play);
    player.Start();
    // Frames of the fixed step until well past the whole tune's length: the
    // cut tune sounds, then stops instead of looping.
    bool heard = false;
    for (std::size_t f = 0; f < full * 2; f += kFrameSamples) {
      Frame();
      // Latched, because the status has moved on to PlayEnd by the time the loop is over.
      heard = heard || player.Status() == CuePlayerStatus::Playing;
    }
    EXPECT_TRUE(heard);
    EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
    EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
  }
  EXPECT_EQ(Log::Count(LogLevel::Error), 1) << "one line for the cue, however often it stops";

  CuePlayer fine;
  fine.SetCue(bank, "fine");
  fine.Start();
  Frame(3);
  EXPECT_EQ(fine.Status(), CuePlayerStatus::Playing) << "the bank's other cues play";
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

TEST_F(OggStreamTest, DamagedTuneIsSilentAndSparesTheOthers) {
  std::vector<std::uint8_t> damaged = tune;
  // XOR with a nonzero value changes every byte it touches. The first 40 bytes stay as they were,
  // so the data still begins like an Ogg file.
  for (std::size_t i = 40; i < 400 && i < damaged.size(); ++i) damaged[i] ^= 0x5a;  // the headers
  auto bank = LoadBank("bgm", {Cue("damaged", damaged, false, "BGM"), Cue("fine", tune, false, "BGM")});
  Log::ResetCounts();
  CuePlayer bad;
  bad.SetCue(bank, "damaged");
  bad.Start();
  // A second start of the failed cue must not log again.
  bad.Start();
  EXPECT_EQ(bad.Status(), CuePlayerStatus::Error);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  CuePlayer fine;
  fine.SetCue(bank, "fine");
  fine.Start();
  Frame(2);
  EXPECT_EQ(fine.Status(), CuePlayerStatus::Playing);
}

// Each row but the first two makes one change to the same good file, so a wrong answer points at
// one rule.
TEST(OggPagesTest, CompleteOnlyWhenPagesFillTheDataAndTheLastClosesIt) {
  const std::vector<std::uint8_t> ogg = ToneOgg(22050, 1, 1500, 0.5f);
  // Keeps the cut sizes below sensible, since ogg.size() - 10 is unsigned and would wrap on tiny
  // data.
  ASSERT_GT(ogg.size(), 200u);
  const std::size_t last = LastPage(ogg);
  auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(ogg.begin(), ogg.begin() + static_cast<std::ptrdiff_t>(n)); };
  std::vector<std::uint8_t> trailing = ogg;
  trailing.insert(trailing.end(), {'x', 'y', 'z'});
  std::vector<std::uint8_t> noEnd = ogg;
  // Byte 5 of an Ogg page header holds its flags, and the bit of value 4 marks the end of the
  // stream.
  noEnd[last + 5] &= static_cast<std::uint8_t>(~4u);
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool complete;
  };
  const Case cases[] = {
      {"whole", ogg, true},
      {"empty", {}, false},
      {"cut inside the last page", cut(ogg.size() - 10), false},
      {"cut at the last page's start", cut(last), false},
      {"cut inside a header", cut(last + 10), false},
      {"bytes after the last page", trailing, false},
      {"last page without the end flag", noEnd, false},
  };
  for (const Case& c : cases) EXPECT_EQ(OggPagesComplete(c.bytes), c.complete) << c.what;
}

}  // namespace
