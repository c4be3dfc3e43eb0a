#pragma once
// Our mixer: a fixed pool of voices (one per playing cue or clip), each summed
// into the bus of its category, buses summed into the output. It works in
// blocks of kBlockFrames on buffers it owns, so a mix call never allocates.
//
// A voice plays mixer-format samples (a clip, a movie's sound), a stream, or
// a short cue's 16-bit samples at their own rate, which it resamples with
// the streams' filter and spreads to stereo as it mixes. Each output frame
// of such a voice is a function of its index alone, so the mix is the same
// however the calls are sized, and a looping cue reads on from its end into
// its start as if the passes were one long sound.
//
// Every public call takes the mixer's lock: in a window the device's audio
// thread renders while the game thread starts and stops voices.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/audio/AudioFormat.h"
#include "engine/audio/AudioStream.h"
#include "engine/audio/Resampler.h"

namespace engine {

class AudioMixer;

enum class VoiceEnd : unsigned char { None, Ended, Stopped };

// What the mixer knows of one cue player or audio source. Its fields are
// read by the audio thread: change them only through the mixer.
struct VoiceOwner {
  float volume = 1;
  bool paused = false;
  int pending = 0;  // voices started and not yet mixed
  int live = 0;     // voices mixed at least once and not yet ended
  VoiceEnd lastEnd = VoiceEnd::None;
  AudioMixer* mixer = nullptr;  // set while registered; null once the mixer is gone
};

// Levels of one bus over the analyser's last interval, per output channel.
struct BusLevels {
  int channels = kAudioChannels;
  std::array<float, kAudioChannels> rms{};
  std::array<float, kAudioChannels> peak{};
  std::array<float, kAudioChannels> peakHold{};
};

class AudioMixer {
 public:
  static constexpr int kMaxVoices = 64;
  static constexpr int kMaxBuses = 8;
  static constexpr int kMaxCategories = 16;
  static constexpr int kBlockFrames = 256;

  // Streams that stopped early wait here for the game thread to log them.
  static constexpr int kMaxNotices = 16;

  struct VoiceStart {
    std::shared_ptr<const PcmBuffer> pcm;
    std::shared_ptr<CueStream> stream;  // instead of pcm: decoded as it plays
    std::shared_ptr<const CueSamples> samples;  // instead of pcm: a short cue, resampled as it plays
    const void* tag = nullptr;  // what the sound came from (its bank), for StopTag
    int category = -1;          // -1: none (volume 1, first bus)
    bool loop = false;
    int fadeInFrames = 0;
  };
  struct OwnerState {
    int pending = 0;
    int live = 0;
    VoiceEnd lastEnd = VoiceEnd::None;
    bool paused = false;
  };

  AudioMixer();
  ~AudioMixer();  // detaches every registered owner
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  void Register(VoiceOwner& owner);
  void Unregister(VoiceOwner& owner);  // its voices end at once

  // False (logged) when every voice is busy.
  bool StartVoice(VoiceOwner& owner, const VoiceStart& start);
  // Ends the owner's voices, ramping each from its current level to silence
  // over `fadeOutFrames` (0: at once). Voices not yet heard end at once.
  void StopVoices(VoiceOwner& owner, int fadeOutFrames);
  // Ends at once every voice started from `tag`.
  void StopTag(const void* tag);
  void SetVolume(VoiceOwner& owner, float volume);
  void SetPaused(VoiceOwner& owner, bool paused);
  void SetLoop(VoiceOwner& owner, bool loop);
  OwnerState State(const VoiceOwner& owner) const;
  // Frame position of the owner's oldest voice, or -1 when it has none.
  long long Position(const VoiceOwner& owner) const;
  int ActiveVoices() const;

  void SetCategory(int index, float volume, int bus);
  void SetCategoryVolume(int index, float volume);
  // The bus count (1..kMaxBuses) and volumes; the analysers start over.
  void SetBuses(int count, const float* volumes);
  void SetAnalyzer(bool enabled, int intervalMs, int peakHoldMs);
  std::optional<BusLevels> Levels(int bus) const;

  // Mixes `frames` frames of interleaved stereo float into `out` (overwritten).
  // A null `out` advances everything as a mix would (voices, streams, ends,
  // the level analysers) without summing an output nobody hears: the
  // headless pull.
  // A streamed voice decodes here, a chunk at a time, when its ring runs low.
  void Render(float* out, std::size_t frames);
  // The streams that stopped early since the last call.
  std::vector<std::shared_ptr<CueStream>> TakeCutShort();

 private:
  struct Voice {
    VoiceOwner* owner = nullptr;  // null: free
    std::shared_ptr<const PcmBuffer> pcm;
    std::shared_ptr<CueStream> stream;
    std::shared_ptr<const CueSamples> samples;
    const void* tag = nullptr;
    std::uint64_t serial = 0;  // start order, for Position
    std::size_t pos = 0;       // frames into the current pass
    // A cue voice: its filter (null: the cue is at the mixer's rate), which
    // of the mixing loops it takes, the output frames mixed since it
    // started, and the source frame and output frame where its current
    // pass begins.
    const Resampler::Table* table = nullptr;
    unsigned char kind = 0;
    std::uint64_t out = 0;
    std::uint64_t passStart = 0;
    std::uint64_t passOut = 0;
    int category = -1;
    float fade = 1;
    float fadeStep = 0;
    int fadeLeft = 0;  // frames left in the current ramp
    bool loop = false;
    bool stopping = false;
    bool started = false;
  };
  struct Analyzer {
    double sumSq[kAudioChannels] = {};
    float peak[kAudioChannels] = {};
    int frames = 0;
    int holdLeft[kAudioChannels] = {};
    BusLevels levels;
  };

  void RenderBlock(float* out, int frames);
  void MixVoice(Voice& v, float* dst, int frames, float gain);
  void MixStream(Voice& v, float* dst, int frames, float gain);
  void MixCue(Voice& v, float* dst, int frames, float gain);
  // Mixes `seg` frames of `s` (C channels, float or 16-bit) into stereo
  // `d`, moving the voice's fade on.
  template <int C, typename T = float>
  static void MixFrames(Voice& v, const T* s, float* d, int seg, float gain);
  void Analyse(Analyzer& a, const float* buf, int frames);
  void AnalyseSilence(Analyzer& a, int frames);
  void CloseWindow(Analyzer& a);
  void EndVoice(Voice& v, VoiceEnd why);

  mutable std::mutex mutex_;
  std::array<Voice, kMaxVoices> voices_{};
  int activeVoices_ = 0;
  std::uint64_t nextSerial_ = 1;
  std::vector<VoiceOwner*> owners_;
  std::array<std::shared_ptr<CueStream>, kMaxNotices> cutShort_{};

  std::array<float, kMaxCategories> categoryVolume_{};
  std::array<int, kMaxCategories> categoryBus_{};
  int busCount_ = 1;
  std::array<float, kMaxBuses> busVolume_{};
  std::array<std::array<float, kBlockFrames * kAudioChannels>, kMaxBuses> busBuffer_{};
  std::array<float, kBlockFrames * kAudioChannels> cueBuffer_{};  // a cue voice's resampled frames
  // Its input for a block: a block's worth of source frames at four times
  // the mixer's rate and the filter's width around them.
  static constexpr std::int64_t kCueWindowFrames = kBlockFrames * 4 + 128;
  std::array<float, kCueWindowFrames * kAudioChannels> cueWindow_{};

  bool analyzerOn_ = false;
  int analyzerWindow_ = 1;
  int analyzerHold_ = 0;
  std::array<Analyzer, kMaxBuses> analyzers_{};
};

}  // namespace engine
