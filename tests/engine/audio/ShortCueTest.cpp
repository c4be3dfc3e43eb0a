// Short cues are held as 16-bit at their file's rate and channel count, and
// the mixer resamples them as it mixes. What it mixes must be what the same
// file decoded to the mixer's format would mix: within float rounding
// (kSumOrder) for 16-bit files, within one 16-bit step for others (the
// quantisation of a half step, times the filter's gain of at most about
// 1.1). A loop reads straight on from its end into its start.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "AudioFixture.h"
#include "engine/audio/AudioMixer.h"

using namespace engine;
using audiotest::WavOf;

namespace {

// One 16-bit step in the mixer's float scale.
constexpr float kStep = 1.0f / 32768.0f;

// `frames` frames of a tone on `channels` channels, a different pitch on each.
std::vector<float> Tone(std::size_t frames, int channels, int rate, double hz, float amplitude) {
  std::vector<float> out(frames * static_cast<std::size_t>(channels));
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = static_cast<float>(
          amplitude * std::sin(2 * M_PI * hz * (1 + 0.25 * c) * static_cast<double>(f) / rate));
  return out;
}

// A tone of whole cycles over `frames`, so that it loops without a seam.
std::vector<float> LoopTone(std::size_t frames, int channels, int cycles, float amplitude) {
  std::vector<float> out(frames * static_cast<std::size_t>(channels));
  for (std::size_t f = 0; f < frames; ++f)
    for (int c = 0; c < channels; ++c)
      out[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
          static_cast<float>(amplitude * std::sin(2 * M_PI * (cycles + c) * static_cast<double>(f) /
                                                  static_cast<double>(frames)));
  return out;
}

std::vector<float> Repeat(const std::vector<float>& samples, int times) {
  std::vector<float> out;
  for (int i = 0; i < times; ++i) out.insert(out.end(), samples.begin(), samples.end());
  return out;
}

// A voice of its own mixer, played as a player would: at a volume, faded in,
// pulled in `perPull` frames, and stopped with a fade after `stopAt` frames
// (never when 0). Returns `frames` frames.
struct Play {
  float volume = 0.8f;
  int fadeIn = 3000;
  std::size_t stopAt = 0;
  int fadeOut = 5000;
  bool loop = false;
  std::size_t perPull = 1000;
};

struct Heard {
  std::vector<float> samples;
  VoiceEnd end = VoiceEnd::None;
  std::size_t endedAt = 0;  // frames mixed when the voice was found gone
};

Heard Mix(const AudioMixer::VoiceStart& what, std::size_t frames, const Play& play) {
  AudioMixer mixer;
  VoiceOwner owner;
  owner.volume = play.volume;
  mixer.Register(owner);
  AudioMixer::VoiceStart start = what;
  start.loop = play.loop;
  start.fadeInFrames = play.fadeIn;
  EXPECT_TRUE(mixer.StartVoice(owner, start));
  Heard heard;
  heard.samples.resize(frames * kAudioChannels);
  bool stopped = false;
  for (std::size_t got = 0; got < frames;) {
    if (play.stopAt && !stopped && got >= play.stopAt) {
      mixer.StopVoices(owner, play.fadeOut);
      stopped = true;
    }
    std::size_t n = std::min(play.perPull, frames - got);
    if (play.stopAt && !stopped) n = std::min(n, play.stopAt - got);
    mixer.Render(heard.samples.data() + got * kAudioChannels, n);
    got += n;
    if (!heard.endedAt && mixer.ActiveVoices() == 0) heard.endedAt = got;
  }
  heard.end = mixer.State(owner).lastEnd;
  mixer.Unregister(owner);
  return heard;
}

AudioMixer::VoiceStart FloatPath(const std::vector<std::uint8_t>& bytes) {
  AudioMixer::VoiceStart s;
  s.pcm = DecodeAudio(bytes, "float path");
  EXPECT_TRUE(s.pcm);
  return s;
}

AudioMixer::VoiceStart CuePath(const std::vector<std::uint8_t>& bytes) {
  AudioMixer::VoiceStart s;
  s.samples = DecodeCue(bytes, "cue path");
  EXPECT_TRUE(s.samples);
  return s;
}

float MaxDifference(const std::vector<float>& a, const std::vector<float>& b) {
  float most = a.size() == b.size() ? 0.0f : std::numeric_limits<float>::infinity();
  for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) most = std::max(most, std::fabs(a[i] - b[i]));
  return most;
}

struct Source {
  const char* name;
  std::vector<std::uint8_t> bytes;
  int rate;
  int heldChannels;  // what the cue holds
  bool exact;        // 16-bit: no quantisation
};

std::vector<Source> Sources() {
  return {
      {"16-bit mono 22,050 Hz (the sample's)", WavOf(Tone(4567, 1, 22050, 440, 0.6f), 22050, 1), 22050, 1, true},
      {"16-bit stereo 44,100 Hz", WavOf(Tone(9001, 2, 44100, 523, 0.5f), 44100, 2), 44100, 2, true},
      {"16-bit mono 48 kHz (no resampling)", WavOf(Tone(7000, 1, 48000, 660, 0.7f), 48000, 1), 48000, 1, true},
      {"16-bit stereo 48 kHz (no resampling)", WavOf(Tone(5000, 2, 48000, 300, 0.5f), 48000, 2), 48000, 2, true},
      {"16-bit stereo 44,101 Hz (phases share rows)", WavOf(Tone(6000, 2, 44101, 350, 0.5f), 44101, 2), 44101, 2,
       true},
      {"16-bit mono 96 kHz (rate goes down)", WavOf(Tone(20000, 1, 96000, 1000, 0.5f), 96000, 1), 96000, 1, true},
      {"16-bit mono 8 kHz", WavOf(Tone(1500, 1, 8000, 200, 0.8f), 8000, 1), 8000, 1, true},
      {"16-bit stereo 192 kHz (the widest filter)", WavOf(Tone(30000, 2, 192000, 900, 0.5f), 192000, 2), 192000, 2,
       true},
      {"24-bit mono 22,050 Hz", WavOf(Tone(4000, 1, 22050, 440, 0.6f), 22050, 1, 24), 22050, 1, false},
      {"float stereo 32 kHz", WavOf(Tone(5000, 2, 32000, 700, 0.9f), 32000, 2, 32), 32000, 2, false},
      {"16-bit three channels 22,050 Hz (mixed down)", WavOf(Tone(3000, 3, 22050, 400, 0.3f), 22050, 3), 22050, 2,
       false},
  };
}

TEST(ShortCue, MixesAsItsFloatDecodeDid) {
  // Volume, fades and a stop part-way, in pulls of odd sizes; the float
  // path's samples are those every short cue was held as before.
  float worst = 0;
  for (const Source& src : Sources()) {
    SCOPED_TRACE(src.name);
    const AudioMixer::VoiceStart before = FloatPath(src.bytes);
    const AudioMixer::VoiceStart after = CuePath(src.bytes);
    ASSERT_TRUE(before.pcm && after.samples);
    EXPECT_EQ(after.samples->rate, src.rate);
    EXPECT_EQ(after.samples->channels, src.heldChannels);
    EXPECT_EQ(after.samples->outFrames, before.pcm->frames) << "the same length at the mixer's rate";
    EXPECT_EQ(after.samples->Milliseconds(), before.pcm->Milliseconds());
    const std::size_t length = before.pcm->frames;
    for (const Play& play : {Play{}, Play{1.0f, 0, 0, 0, false, 777}, Play{0.5f, 100, length / 2, 999, false, 1601}}) {
      const Heard a = Mix(before, length + 500, play);
      const Heard b = Mix(after, length + 500, play);
      const float diff = MaxDifference(a.samples, b.samples);
      if (src.exact)
        EXPECT_LE(diff, audiotest::kSumOrder) << "a 16-bit file mixes to the samples of its float decode";
      else
        EXPECT_LE(diff, kStep);
      worst = std::max(worst, diff);
      EXPECT_EQ(a.end, b.end);
      EXPECT_EQ(a.endedAt, b.endedAt) << "both end on the same mix";
      EXPECT_GT(audiotest::PeakOf(b.samples).left, 0.1f);
    }
  }
  RecordProperty("worst_difference", std::to_string(worst));
}

TEST(ShortCue, MonoStaysMonoAtItsOwnRate) {
  const std::vector<std::uint8_t> wav = WavOf(Tone(22050, 1, 22050, 440, 0.5f), 22050, 1);  // one second
  auto cue = DecodeCue(wav, "second");
  auto pcm = DecodeAudio(wav, "second");
  ASSERT_TRUE(cue && pcm);
  EXPECT_EQ(cue->channels, 1);
  EXPECT_EQ(cue->frames, 22050u);
  EXPECT_EQ(cue->Bytes(), 44100u);
  EXPECT_EQ(pcm->samples.size() * sizeof(float), 384000u) << "what the float path held for the same second";
  // A 16-bit file's samples are held exactly as the file has them.
  const std::vector<float> tone = Tone(64, 1, 22050, 440, 0.5f);
  for (std::size_t i = 0; i < tone.size(); ++i)
    EXPECT_EQ(cue->samples[i], static_cast<std::int16_t>(std::lround(tone[i] * 32767))) << i;
}

TEST(ShortCue, SamplesBeyondFullScaleAndNonFiniteOnesAreTamed) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<float> values = {0.5f, nan, 1.5f, -2.0f, std::numeric_limits<float>::infinity(), -0.25f};
  Log::ResetCounts();
  auto cue = DecodeCue(WavOf(values, 48000, 1, 32), "wild.wav");
  ASSERT_TRUE(cue);
  EXPECT_EQ(cue->samples, (std::vector<std::int16_t>{16384, 0, 32767, -32768, 0, -8192}));
  EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << "the non-finite samples are reported";
}

// A loop whose whole-cycle tone has no seam must have none at its loop
// point either: its passes play as the samples laid end to end, decoded
// whole, and however the mix calls are cut.
TEST(ShortCue, LoopPlaysThePassesAsOneSound) {
  struct Case {
    const char* name;
    int rate;
    int channels;
    std::size_t frames;  // none of these makes a whole number of mixer frames but 48 kHz
  };
  const Case cases[] = {{"mono 22,050 Hz", 22050, 1, 5000},
                        {"stereo 44,100 Hz", 44100, 2, 4001},
                        {"mono 44,101 Hz", 44101, 1, 3333},
                        {"mono 48 kHz", 48000, 1, 2222},
                        {"tiny: shorter than the filter", 22050, 1, 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<float> one = LoopTone(c.frames, c.channels, c.frames > 100 ? 21 : 1, 0.5f);
    const std::vector<float> passes = DecodeAudio(WavOf(Repeat(one, 8), c.rate, c.channels), "passes")->samples;
    const AudioMixer::VoiceStart cue = CuePath(WavOf(one, c.rate, c.channels));
    const std::size_t length = cue.samples->outFrames;
    const std::size_t frames = length * 3;  // into a third pass; the eight passes' own end is further on
    std::vector<float> first;
    for (std::size_t perPull : {std::size_t{1601}, std::size_t{256}, std::size_t{7}}) {
      SCOPED_TRACE(perPull);
      const Heard heard = Mix(cue, frames, Play{1.0f, 0, 0, 0, true, perPull});
      ASSERT_LE(heard.samples.size(), passes.size());
      for (std::size_t i = 0; i < heard.samples.size(); ++i)
        ASSERT_NEAR(heard.samples[i], passes[i], audiotest::kSumOrder)
            << "frame " << i / 2 << " of a pass of " << length;
      EXPECT_EQ(heard.end, VoiceEnd::None) << "still looping";
      // However the mix calls are cut, the very same samples.
      if (first.empty()) first = heard.samples;
      EXPECT_EQ(heard.samples, first);
    }
    if (c.frames < 100) continue;
    // No click: across each loop point the wave moves no faster than inside a pass.
    const std::vector<float>& s = Mix(cue, frames, Play{1.0f, 0, 0, 0, true, 1000}).samples;
    auto steepest = [&](std::size_t from, std::size_t to) {
      float most = 0;
      for (std::size_t f = from + 1; f < to; ++f) most = std::max(most, std::fabs(s[2 * f] - s[2 * (f - 1)]));
      return most;
    };
    const float inside = steepest(length / 4, length * 3 / 4);
    for (std::size_t at : {length, 2 * length}) EXPECT_LE(steepest(at - 40, at + 40), inside * 1.02f) << at;
  }
}

TEST(ShortCue, LoopTurnedOffEndsAtTheEndOfThatPass) {
  const std::vector<float> one = LoopTone(5000, 1, 21, 0.5f);
  const std::vector<float> twice = DecodeAudio(WavOf(Repeat(one, 2), 22050, 1), "twice")->samples;
  const AudioMixer::VoiceStart cue = CuePath(WavOf(one, 22050, 1));
  const std::size_t length = cue.samples->outFrames;
  AudioMixer mixer;
  VoiceOwner owner;
  mixer.Register(owner);
  AudioMixer::VoiceStart start = cue;
  start.loop = true;
  ASSERT_TRUE(mixer.StartVoice(owner, start));
  std::vector<float> heard((3 * length) * kAudioChannels);
  mixer.Render(heard.data(), length + 1000);  // into the second pass
  EXPECT_EQ(mixer.Position(owner), 1000 - static_cast<long long>(std::ceil(5000.0 * 48000 / 22050)) +
                                       static_cast<long long>(length));
  mixer.SetLoop(owner, false);
  mixer.Render(heard.data() + (length + 1000) * kAudioChannels, 2 * length - 1000);
  EXPECT_EQ(mixer.State(owner).lastEnd, VoiceEnd::Ended);
  EXPECT_EQ(mixer.ActiveVoices(), 0);
  // Two passes as one sound, its end read as silence as a sound's end is.
  const std::size_t ends = twice.size() / kAudioChannels;
  EXPECT_EQ(ends, static_cast<std::size_t>(10000.0 * 48000 / 22050));
  for (std::size_t f = 0; f < 3 * length; ++f) {
    if (f < ends)
      ASSERT_NEAR(heard[2 * f], twice[2 * f], audiotest::kSumOrder) << "frame " << f;
    else
      ASSERT_EQ(heard[2 * f], 0.0f) << "frame " << f;
  }
  mixer.Unregister(owner);
}

TEST(ShortCue, PositionCountsFramesIntoThePass) {
  const AudioMixer::VoiceStart cue = CuePath(WavOf(Tone(3000, 1, 22050, 440, 0.5f), 22050, 1));
  const auto length = static_cast<long long>(cue.samples->outFrames);
  AudioMixer mixer;
  VoiceOwner owner;
  mixer.Register(owner);
  EXPECT_EQ(mixer.Position(owner), -1);
  ASSERT_TRUE(mixer.StartVoice(owner, cue));
  EXPECT_EQ(mixer.Position(owner), 0);
  std::vector<float> out(static_cast<std::size_t>(length) * kAudioChannels);
  mixer.Render(out.data(), 1234);
  EXPECT_EQ(mixer.Position(owner), 1234);
  mixer.Render(out.data(), static_cast<std::size_t>(length - 1234));
  EXPECT_EQ(mixer.Position(owner), -1) << "the voice ends with its last frame";
  EXPECT_EQ(mixer.State(owner).lastEnd, VoiceEnd::Ended);
  mixer.Unregister(owner);
}

class ShortCueBankTest : public audiotest::AudioTest {};

TEST_F(ShortCueBankTest, LengthsReadAsTheFloatDecodeGave) {
  const std::vector<std::vector<std::uint8_t>> files = {
      WavOf(Tone(4410, 1, 22050, 440, 0.5f), 22050, 1), WavOf(Tone(1234, 1, 22050, 440, 0.5f), 22050, 1),
      WavOf(Tone(44101, 2, 44101, 440, 0.5f), 44101, 2), WavOf(Tone(999, 2, 48000, 440, 0.5f), 48000, 2)};
  std::vector<BankCue> cues;
  for (std::size_t i = 0; i < files.size(); ++i) cues.push_back(audiotest::Cue("c" + std::to_string(i), files[i]));
  auto bank = LoadBank("lengths", cues);
  for (std::size_t i = 0; i < files.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(bank->CueLengthMs("c" + std::to_string(i)), DecodeAudio(files[i], "length")->Milliseconds());
    EXPECT_FALSE(bank->Streams("c" + std::to_string(i)));
  }
  CuePlayer player;
  player.SetCue(bank, "c1");
  player.Start();
  EXPECT_EQ(bank->DecodedBytes(), 1234u * sizeof(std::int16_t));
}

}  // namespace
