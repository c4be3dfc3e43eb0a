/*
 * Checks that Ogg Vorbis tones encoded in memory decode to the right length and level, through
 * banks, clips and direct decoding. The bank test follows a cue from encoding through a player to
 * its end, while the comparison test mixes two decodes of the same bytes and measures how far they
 * differ. A truncated stream must yield no clip and log an error.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "AudioFixture.h"
#include "OggFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"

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
    // ToneOgg returns an empty vector when the writer fails, so stop here rather than put an empty
    // cue in the bank.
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
  Frame(30);
  EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
}

// A short Ogg cue is held as 16-bit at its own rate: rounding the decoder's
// floats to 16 bits and resampling as it mixes stays within one 16-bit step
// of what its float decode at the mixer's rate mixes.
TEST_F(AudioOggTest, ShortOggCueMixesWithinAStepOfItsFloatDecode) {
  struct Case {
    const char* name;
    int rate;
    int channels;
  };
  const Case cases[] = {{"mono 22,050 Hz", 22050, 1}, {"stereo 44,100 Hz", 44100, 2}, {"mono 48 kHz", 48000, 1}};
  float worst = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> ogg = audiotest::ToneOgg(c.rate, c.channels, 400, 0.7f, 523);
    auto pcm = DecodeAudio(ogg, "float");
    auto cue = DecodeCue(ogg, "cue");
    ASSERT_TRUE(pcm && cue);
    EXPECT_EQ(cue->channels, c.channels);
    EXPECT_EQ(cue->outFrames, pcm->frames);
    // Each call builds its own mixer and takes the start by value, so both decodes run under the
    // same volume, fade and pull sizes.
    auto mix = [&](AudioMixer::VoiceStart start) {
      AudioMixer mixer;
      VoiceOwner owner;
      owner.volume = 0.9f;
      mixer.Register(owner);
      start.fadeInFrames = 2000;
      EXPECT_TRUE(mixer.StartVoice(owner, start));
      // The 100 frames past the end let the voice finish, which the ActiveVoices check below
      // relies on. The last pull is cut to what remains: 19,300 frames would be nineteen pulls of
      // 1000 and one of 300.
      std::vector<float> out((pcm->frames + 100) * kAudioChannels);
      for (std::size_t at = 0; at < pcm->frames + 100; at += 1000)
        mixer.Render(out.data() + at * kAudioChannels, std::min<std::size_t>(1000, pcm->frames + 100 - at));
      EXPECT_EQ(mixer.ActiveVoices(), 0);
      mixer.Unregister(owner);
      return out;
    };
    AudioMixer::VoiceStart before, after;
    before.pcm = pcm;
    after.samples = cue;
    const std::vector<float> a = mix(before), b = mix(after);
    float most = 0;
    for (std::size_t i = 0; i < a.size(); ++i) most = std::max(most, std::fabs(a[i] - b[i]));
    EXPECT_LE(most, 1.0f / 32768);
    // Guards against two silent mixes agreeing: the tone's 0.7 at volume 0.9 should peak near
    // 0.63.
    EXPECT_GT(audiotest::PeakOf(b).left, 0.5f);
    worst = std::max(worst, most);
  }
  RecordProperty("worst_difference", std::to_string(worst));
}

TEST_F(AudioOggTest, OggClipDecodes) {
  auto clip = AudioClip::FromBytes("ogg", audiotest::ToneOgg(48000, 2, 750, 0.3f));
  ASSERT_TRUE(clip);
  EXPECT_NEAR(clip->Length(), 0.75f, 0.002f);
}

TEST_F(AudioOggTest, CorruptOggIsALoggedError) {
  auto ogg = audiotest::ToneOgg(48000, 1, 300, 0.5f);
  ogg.resize(60);  // the first page only, cut short
  // Cleared after encoding, so the error counted below comes from the decode.
  Log::ResetCounts();
  EXPECT_FALSE(AudioClip::FromBytes("cut", ogg));
  EXPECT_GE(Log::Count(LogLevel::Error), 1);
}

}  // namespace
