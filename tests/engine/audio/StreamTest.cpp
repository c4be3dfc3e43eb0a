// Long cues play as streams: decoded a chunk at a time while they sound,
// yet every frame equals the cue's file decoded whole, across loop points
// and however the frames are pulled.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "AudioFixture.h"
#include "engine/audio/Resampler.h"

using namespace engine;
using audiotest::Cue;
using audiotest::ToneWav;

namespace {

// ---- the resampler

std::vector<float> Noise(std::size_t frames, unsigned seed) {
  // The same seed gives the same samples, so runs that cut the input differently start from equal
  // data. The range stops at 0.8 to keep the noise below full scale.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-0.8f, 0.8f);
  std::vector<float> v(frames * kAudioChannels);
  for (float& s : v) s = d(rng);
  return v;
}

// Feeds `in` in pieces of the given sizes (cycled) and pulls in pieces of
// the other sizes, until everything is out.
std::vector<float> ResampleInPieces(int rate, const std::vector<float>& in, std::vector<std::size_t> pushes,
                                    std::vector<std::size_t> pulls) {
  // One step counter picks from both lists, each wrapped by its own length, so pushes and pulls
  // alternate. Push sizes {1, 7} with pull sizes {3} give push 1, pull 3, push 7, pull 3, and so
  // on until the resampler reports it is done.
  Resampler r(rate);
  std::vector<float> out;
  const std::size_t frames = in.size() / kAudioChannels;
  std::size_t fed = 0, step = 0;
  std::vector<float> buf(8192 * kAudioChannels);
  while (!r.Done()) {
    if (fed < frames) {
      const std::size_t want = std::min(pushes[step % pushes.size()], frames - fed);
      // Push may take fewer frames than offered. Only what it took is counted, and the rest is
      // offered again in the next round.
      fed += r.Push(in.data() + fed * kAudioChannels, want);
      if (fed == frames) r.Finish();
    } else {
      // Reached once all input is in, and on the first round for empty input, where this is the
      // one call that lets the resampler finish.
      r.Finish();
    }
    // The cap matches the size of buf in frames, so a larger pull size cannot write past it.
    const std::size_t n = r.Pull(buf.data(), std::min<std::size_t>(pulls[step % pulls.size()], 8192));
    out.insert(out.end(), buf.begin(), buf.begin() + static_cast<std::ptrdiff_t>(n * kAudioChannels));
    ++step;
    // A resampler that never finishes leaves here with a wrong length and fails the caller's size
    // check instead of hanging the test.
    if (step > 1000000) break;
  }
  return out;
}

// One run with the largest pushes is the reference, and a second run over the same noise with
// ragged sizes must match it bit for bit. This is what lets a stream be pulled in pieces of any
// size and still equal the whole file.
TEST(ResamplerTest, OutputIsTheSameHoweverTheInputAndOutputAreCut) {
  const int rates[] = {8000, 11025, 22050, 32000, 44100, 44101, 48000, 96000, 192000};
  for (int rate : rates) {
    SCOPED_TRACE(rate);
    // A third of a second and a few frames more, so the length is not a round share of the rate:
    // 8000 Hz gives 2666 + 17 = 2683 frames.
    const std::size_t frames = static_cast<std::size_t>(rate) / 3 + 17;
    const std::vector<float> in = Noise(frames, static_cast<unsigned>(rate));
    const std::vector<float> whole = ResampleInPieces(rate, in, {Resampler::kMaxPushFrames}, {8192});
    // The count is checked against OutputFrames and then against the plain formula, frames times
    // output rate over input rate, rounded down. The formula uses 64 bits so the product cannot
    // overflow.
    EXPECT_EQ(whole.size() / kAudioChannels, Resampler::OutputFrames(frames, rate));
    EXPECT_EQ(whole.size() / kAudioChannels,
              static_cast<std::size_t>(static_cast<std::uint64_t>(frames) * kAudioSampleRate / rate));
    // Single frames, odd counts and large pieces are mixed so that cuts fall at many places within
    // the filter's reach.
    const std::vector<float> pieces = ResampleInPieces(rate, in, {1, 7, 333, 4096, 2}, {3, 1600, 1, 256, 999});
    // Must stop the test on a mismatch, as the loop below indexes both vectors by one bound.
    ASSERT_EQ(pieces.size(), whole.size());
    for (std::size_t i = 0; i < whole.size(); ++i) ASSERT_EQ(pieces[i], whole[i]) << "sample " << i;
    for (float s : whole) ASSERT_TRUE(std::isfinite(s));
  }
}

TEST(ResamplerTest, SameRatePassesSamplesThrough) {
  const std::vector<float> in = Noise(5000, 1);
  EXPECT_EQ(ResampleInPieces(kAudioSampleRate, in, {100, 4096}, {77}), in);
}

TEST(ResamplerTest, SteadyLevelAndToneKeepTheirLevel) {
  // A constant passes unchanged (each phase's taps sum to one), and a tone
  // well inside the pass band keeps its amplitude.
  for (int rate : {22050, 44100, 96000}) {
    SCOPED_TRACE(rate);
    // One second of input, in which the 1000 Hz tone makes 1000 full periods.
    const std::size_t frames = static_cast<std::size_t>(rate);
    std::vector<float> dc(frames * kAudioChannels, 0.5f), tone(frames * kAudioChannels);
    for (std::size_t f = 0; f < frames; ++f)
      tone[f * 2] = tone[f * 2 + 1] = static_cast<float>(0.5 * std::sin(2 * M_PI * 1000.0 * f / rate));
    const std::vector<float> a = ResampleInPieces(rate, dc, {4096}, {4096});
    const std::vector<float> b = ResampleInPieces(rate, tone, {4096}, {4096});
    float peak = 0;
    // Skips 1000 frames at either end, where the filter reaches beyond the input and the level may
    // dip. Adding on the left side avoids an unsigned wrap for short output. The bound from a also
    // holds for b, since both had the same number of input frames.
    for (std::size_t f = 1000; f + 1000 < a.size() / 2; ++f) {
      ASSERT_NEAR(a[f * 2], 0.5f, 1e-4f) << f;
      // The left channel is enough here because the tone was written alike to both.
      peak = std::max(peak, std::fabs(b[f * 2]));
    }
    EXPECT_NEAR(peak, 0.5f, 0.01f);
  }
}

// ---- streamed cues

// The sample's source layout: 16-bit mono at 22,050 Hz.
std::vector<std::uint8_t> LongTone(int ms, double hz, float amplitude = 0.5f) {
  return ToneWav(22050, {amplitude}, ms, hz);
}

// The byte vectors are declared above the bank because its initialiser builds cues from them.
// Three cues last over five seconds and are expected to stream; the 300 ms one is expected to be
// decoded whole.
class StreamTest : public audiotest::AudioTest {
 protected:
  const std::vector<std::uint8_t> tune = LongTone(6300, 220);
  const std::vector<std::uint8_t> loopTune = LongTone(5500, 330);
  // The two channels have different levels, so swapped or merged channels would show in the
  // comparison.
  const std::vector<std::uint8_t> stereo48 = ToneWav(48000, {0.4f, 0.2f}, 5200, 440);
  std::shared_ptr<AudioBank> bank = LoadBank("bgm", {
                                                        Cue("tune", tune, false, "BGM"),
                                                        Cue("loop", loopTune, true, "BGM"),
                                                        Cue("stereo48", stereo48, false, "BGM"),
                                                        Cue("short", LongTone(300, 440), false, "SE"),
                                                    });

  // Decodes without the bank, so using it as a reference leaves the bank's DecodedBytes untouched.
  static std::vector<float> Whole(const std::vector<std::uint8_t>& bytes) {
    auto pcm = DecodeAudio(bytes, "reference");
    EXPECT_TRUE(pcm);
    return pcm ? pcm->samples : std::vector<float>{};
  }

  // What the fixed-step frames mix, `frames` frames in all.
  std::vector<float> PullFrames(std::size_t frames, std::size_t perPull) {
    std::vector<float> heard;
    for (std::size_t got = 0; got < frames;) {
      // Shortens the last pull so that the total is exactly `frames`: 20000 at 1600 a pull ends
      // with one of 800.
      const std::size_t n = std::min(perPull, frames - got);
      std::vector<float> part = Render(n);
      heard.insert(heard.end(), part.begin(), part.end());
      got += n;
    }
    return heard;
  }
};

TEST_F(StreamTest, LongCuesStreamAndShortOnesDecodeWhole) {
  EXPECT_TRUE(bank->Streams("tune"));
  EXPECT_TRUE(bank->Streams("loop"));
  EXPECT_TRUE(bank->Streams("stereo48"));
  EXPECT_FALSE(bank->Streams("short"));
  // A streamed cue's length comes from its file, without decoding it.
  EXPECT_EQ(bank->CueLengthMs("tune"), 6300);
  EXPECT_EQ(bank->CueLengthMs("stereo48"), 5200);
  // Asking for the lengths must not have decoded anything, not even the short cue, which has not
  // been played.
  EXPECT_EQ(bank->DecodedBytes(), 0u);

  CuePlayer player;
  player.SetCue(bank, "tune");
  player.Start();
  Frame(3);
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
  EXPECT_EQ(bank->DecodedBytes(), 0u) << "a stream holds no decoded copy of its cue";
}

TEST_F(StreamTest, StreamedCueEqualsItsFileDecodedWholeFrameByFrame) {
  struct Case {
    const char* cue;
    const std::vector<std::uint8_t>* bytes;
    std::size_t perPull;
  };
  // The pull sizes are the fixed step, a single frame, a piece far larger than a step, and an odd
  // size that drifts against any round chunk. The 22,050 Hz tune and the 48,000 Hz stereo cue
  // cover two source rates and both channel layouts.
  const Case cases[] = {
      {"tune", &tune, static_cast<std::size_t>(kFrameSamples)},
      {"tune", &tune, 1},
      {"tune", &tune, 9000},
      {"stereo48", &stereo48, 1601},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cue) + " pulled " + std::to_string(c.perPull) + " at a time");
    const std::vector<float> want = Whole(*c.bytes);
    const std::size_t frames = want.size() / kAudioChannels;
    ASSERT_GT(frames, 0u);
    CuePlayer player;
    player.SetCue(bank, c.cue);
    player.Start();
    // The extra 500 frames reach past the end, where the output must be exactly zero and the
    // player must have noticed the end.
    const std::vector<float> heard = PullFrames(frames + 500, c.perPull);
    for (std::size_t f = 0; f < frames; ++f) {
      ASSERT_EQ(heard[f * 2], want[f * 2]) << "frame " << f;
      ASSERT_EQ(heard[f * 2 + 1], want[f * 2 + 1]) << "frame " << f;
    }
    for (std::size_t i = frames * 2; i < heard.size(); ++i) ASSERT_EQ(heard[i], 0.0f) << "after the end";
    EXPECT_EQ(player.Status(), CuePlayerStatus::PlayEnd);
  }
}

TEST_F(StreamTest, HeadlessFramesOfAStreamAreTheSameEveryRun) {
  // The frame hook pulls a fixed step's samples; the analysed levels that
  // drive lip-sync come out the same on two runs.
  auto run = [&] {
    CuePlayer player;
    player.SetCue(bank, "tune");
    player.Start();
    std::vector<float> levels;
    audio->SetBusAnalyzer(true, 50, 1000);
    for (int i = 0; i < 40; ++i) {
      Frame();
      auto l = audio->GetBusLevels("BUS0");
      EXPECT_TRUE(l);
      // A missing level is recorded as a failure above and skipped here, so the lambda does not
      // dereference null.
      if (l) levels.push_back(l->rms[0]);
    }
    player.Stop();
    // Mixes one frame after the stop, before the next run starts the cue again.
    Frame();
    return levels;
  };
  const std::vector<float> a = run();
  const std::vector<float> b = run();
  EXPECT_EQ(a, b);
  // Two silent runs would be equal too, so the loudest level is checked. A sine of amplitude 0.5
  // has an rms of about 0.35, just above the bound.
  EXPECT_GT(*std::max_element(a.begin(), a.end()), 0.3f);
}

TEST_F(StreamTest, LoopIsSeamlessAcrossItsLoopPoint) {
  const std::vector<float> one = Whole(loopTune);
  const std::size_t length = one.size() / kAudioChannels;
  // Guards the modulo below against a zero length.
  ASSERT_GT(length, 0u);
  CuePlayer player;
  player.SetCue(bank, "loop");
  player.Start();
  // Two and a half passes cross the loop point twice, and pulls of 1601 frames make the crossings
  // fall inside a pull rather than at its edge.
  const std::vector<float> heard = PullFrames(length * 5 / 2, 1601);
  for (std::size_t f = 0; f < heard.size() / kAudioChannels; ++f) {
    const std::size_t at = f % length;
    ASSERT_EQ(heard[f * 2], one[at * 2]) << "frame " << f << " (" << at << " into a pass)";
    ASSERT_EQ(heard[f * 2 + 1], one[at * 2 + 1]) << "frame " << f;
  }
  EXPECT_EQ(player.Status(), CuePlayerStatus::Playing);
}

TEST_F(StreamTest, FadesOnAStreamAreThoseOnTheSameSoundDecodedWhole) {
  // The same fade-in and fade-out over the stream and over the samples
  // decoded whole, handed to the mixer directly.
  const std::vector<float> want = Whole(tune);
  auto whole = std::make_shared<PcmBuffer>();
  whole->samples = want;
  // The frame count is a field of its own and is not derived from the samples, so it is set by
  // hand.
  whole->frames = want.size() / kAudioChannels;

  // Plays one voice through a fade-in, a steady stretch and a fade-out, and returns all that was
  // heard. The two calls differ only in where the samples come from, so the results must be
  // identical.
  auto play = [&](bool streamed) {
    VoiceOwner owner;
    audio->Mixer().Register(owner);
    AudioMixer::VoiceStart start;
    if (streamed)
      start.stream = bank->Play(*bank->Find("tune")).stream;
    else
      start.pcm = whole;
    EXPECT_TRUE(start.pcm || start.stream);
    // Not a multiple of the 1600-frame pull: the fade ends inside the third pull, so its slope has
    // to carry over between pulls.
    start.fadeInFrames = 4321;
    audio->Mixer().StartVoice(owner, start);
    std::vector<float> heard = PullFrames(20000, 1600);
    audio->Mixer().StopVoices(owner, 7777);
    // The fade-out of 7777 frames ends inside the eighth pull of 1000, and the frames after it
    // must match as well.
    std::vector<float> tail = PullFrames(9000, 1000);
    heard.insert(heard.end(), tail.begin(), tail.end());
    // The owner is a local, so it is taken off the mixer before it goes out of scope.
    audio->Mixer().Unregister(owner);
    return heard;
  };
  EXPECT_EQ(play(true), play(false));
}

TEST_F(StreamTest, LoopTurnedOffEndsAtTheEndOfThePass) {
  const std::vector<float> one = Whole(loopTune);
  const std::size_t length = one.size() / kAudioChannels;
  VoiceOwner owner;
  audio->Mixer().Register(owner);
  AudioMixer::VoiceStart start;
  start.stream = bank->Play(*bank->Find("loop")).stream;
  // The voice goes to the mixer directly and not through a CuePlayer, so looping is asked for
  // here.
  start.loop = true;
  ASSERT_TRUE(audio->Mixer().StartVoice(owner, start));
  std::vector<float> heard = PullFrames(length + 1000, 1600);  // into the second pass
  // Turned off 1000 frames into the second pass, which must still play to its end.
  audio->Mixer().SetLoop(owner, false);
  // Brings the total to two passes and 1000 frames, which leaves a stretch of silence to check.
  std::vector<float> rest = PullFrames(length, 1600);
  heard.insert(heard.end(), rest.begin(), rest.end());
  EXPECT_EQ(audio->Mixer().State(owner).lastEnd, VoiceEnd::Ended);
  for (std::size_t f = 0; f < heard.size() / kAudioChannels; ++f) {
    // With a length of 5000, frame 7000 expects frame 2000 of the single pass, and frame 10000
    // onwards expects silence.
    const float want = f < 2 * length ? one[(f % length) * 2] : 0.0f;
    ASSERT_EQ(heard[f * 2], want) << "frame " << f;
  }
  audio->Mixer().Unregister(owner);
}

TEST_F(StreamTest, RemovedSheetEndsItsStreams) {
  CuePlayer player;
  player.SetCue(bank, "loop");
  player.Start();
  Frame(2);
  ASSERT_EQ(player.Status(), CuePlayerStatus::Playing);
  EXPECT_TRUE(audio->RemoveCueSheet("bgm"));
  // Checked with no frame in between: removing the sheet ends the voice at once.
  EXPECT_EQ(audio->Mixer().ActiveVoices(), 0);
  // The fixture still holds the bank, so the object lives on after its encoded data is released.
  EXPECT_EQ(bank->EncodedBytes(), 0u);
  // Mixes once more to show that nothing still reads from the removed stream.
  Frame();
}

TEST_F(StreamTest, DamagedLongCueFailsAloneAndIsLoggedOnce) {
  // A WAV whose data chunk claims more bytes than the file has: refused when
  // first played, once, while the bank's other cues play.
  std::vector<std::uint8_t> damaged = tune;
  // Cuts the samples but leaves the header as it was, with the old size in it.
  damaged.resize(damaged.size() / 2);
  auto other = LoadBank("bgm2", {Cue("damaged", damaged, true, "BGM"), Cue("fine", tune, false, "BGM")});
  // Reset after loading, so the single error counted below must come from playing the cue.
  Log::ResetCounts();
  CuePlayer bad;
  bad.SetCue(other, "damaged");
  // Each start reports the error through the status, while the log gets one line for all three.
  for (int i = 0; i < 3; ++i) {
    bad.Start();
    EXPECT_EQ(bad.Status(), CuePlayerStatus::Error);
  }
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  CuePlayer good;
  good.SetCue(other, "fine");
  good.Start();
  Frame(2);
  EXPECT_EQ(good.Status(), CuePlayerStatus::Playing);
  EXPECT_GT(audiotest::PeakOf(Render(2400)).left, 0.4f);
}

}  // namespace
