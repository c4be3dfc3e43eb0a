#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {
namespace {

// The loops a cue voice mixes with, chosen once when it starts: at the
// mixer's rate or through the filter (a row of taps for every phase, or
// rows shared by nearby phases), for one or two channels.
enum CueKind : unsigned char { kCopyMono, kCopyStereo, kSincMono, kSincStereo, kSharedMono, kSharedStereo };

// A cue as one voice reads it. Source frame j of the voice (its passes laid
// end to end) is frame j mod n of the cue; frames before the first pass
// are silence, and so are those after the current pass unless it loops.
struct CueReader {
  const std::int16_t* s;
  std::int64_t n;
  std::int64_t passStart;
  bool loop;

  template <int C>
  float At(std::int64_t j, int c) const {
    if (j < 0) return 0.0f;
    std::int64_t k = j - passStart;
    if (k >= n && !loop) return 0.0f;
    if (k < 0 || k >= n) {
      k %= n;
      if (k < 0) k += n;
    }
    return static_cast<float>(s[k * C + c]);
  }
};

// Source frames [from, to) of a voice's timeline as float, in 16-bit units:
// the filter's input for one run of output frames, edges and all.
template <int C>
void FillWindow(const CueReader& r, std::int64_t from, std::int64_t to, float* w) {
  const std::int64_t inStart = std::clamp(r.passStart, from, to);
  const std::int64_t inEnd = std::clamp(r.passStart + r.n, inStart, to);
  std::int64_t j = from;
  for (; j < inStart; ++j)
    for (int c = 0; c < C; ++c) *w++ = r.At<C>(j, c);
  const std::int16_t* in = r.s + (inStart - r.passStart) * C;
  for (std::int64_t i = 0; i < (inEnd - inStart) * C; ++i) *w++ = static_cast<float>(in[i]);
  for (j = inEnd; j < to; ++j)
    for (int c = 0; c < C; ++c) *w++ = r.At<C>(j, c);
}

// Four floats, summed four at a time (SSE on x86, NEON on ARM).
using Float4 = float __attribute__((vector_size(16)));
inline Float4 Load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Output frames [k, k + count) of a cue through the filter, in 16-bit
// units: the sum Resampler::Pull makes, four taps at a time. The input is
// laid out as float once (`window`, `windowFrames` frames). Each frame
// depends on its own index only, never on how the frames are grouped.
template <int C, bool kExact>
void ResampleCue(const Resampler::Table& t, const CueReader& r, std::uint64_t k, float* out, int count,
                 float* window, std::int64_t windowFrames) {
  const int half = t.half;
  const int stride = t.stride;
  const std::uint64_t up = t.up;
  const auto stepWhole = static_cast<std::int64_t>(t.down / up);
  const std::uint64_t stepPart = t.down % up;
  const float* taps = C == 1 ? t.mono.data() : t.pairs.data();
  auto row = [&](std::uint64_t ph) {
    return taps + (kExact ? ph : t.RowOf(ph)) * static_cast<std::uint64_t>(stride * C);
  };
  auto centerOf = [&](std::uint64_t frame) { return static_cast<std::int64_t>(frame * t.down / up); };
  while (count > 0) {
    int n = count;
    while (n > 1 && centerOf(k + static_cast<std::uint64_t>(n) - 1) - centerOf(k) + stride > windowFrames) n /= 2;
    const std::uint64_t pos = k * t.down;
    auto center = static_cast<std::int64_t>(pos / up);
    std::uint64_t phase = pos % up;
    const std::int64_t from = center - (half - 1);
    // The padding taps read frames past the filter's reach, times zero.
    FillWindow<C>(r, from, centerOf(k + static_cast<std::uint64_t>(n) - 1) - (half - 1) + stride, window);
    for (int f = 0; f < n; ++f) {
      const float* rw = row(phase);
      const float* in = window + (center - (half - 1) - from) * C;
      Float4 a = {0, 0, 0, 0}, b = {0, 0, 0, 0};
      if constexpr (C == 1) {
        int i = 0;
        for (; i + 8 <= stride; i += 8) {
          a += Load4(in + i) * Load4(rw + i);
          b += Load4(in + i + 4) * Load4(rw + i + 4);
        }
        if (i < stride) a += Load4(in + i) * Load4(rw + i);
        const Float4 s = a + b;
        out[f] = (s[0] + s[1]) + (s[2] + s[3]);
      } else {
        Float4 c = {0, 0, 0, 0}, d = {0, 0, 0, 0};
        int i = 0;
        for (; i + 16 <= 2 * stride; i += 16) {
          a += Load4(in + i) * Load4(rw + i);
          b += Load4(in + i + 4) * Load4(rw + i + 4);
          c += Load4(in + i + 8) * Load4(rw + i + 8);
          d += Load4(in + i + 12) * Load4(rw + i + 12);
        }
        if (i < 2 * stride) {
          a += Load4(in + i) * Load4(rw + i);
          b += Load4(in + i + 4) * Load4(rw + i + 4);
        }
        const Float4 s = (a + b) + (c + d);  // left, right, left, right
        out[2 * f] = s[0] + s[2];
        out[2 * f + 1] = s[1] + s[3];
      }
      center += stepWhole;
      phase += stepPart;
      if (phase >= up) {
        phase -= up;
        ++center;
      }
    }
    out += n * C;
    k += static_cast<std::uint64_t>(n);
    count -= n;
  }
}

// Output frames of a voice before source frame `frame`: the first output
// frame at or after it (`ceil`), or those the resampler gives for a sound
// ending there (`!ceil`).
std::uint64_t OutputBefore(const Resampler::Table* t, std::uint64_t frame, bool ceil) {
  if (!t) return frame;
  return (frame * t->up + (ceil ? t->down - 1 : 0)) / t->down;
}

}  // namespace

// The member initialisers leave the volumes at zero, so without these fills categories and buses
// would be mute until they were configured.
AudioMixer::AudioMixer() {
  categoryVolume_.fill(1.0f);
  categoryBus_.fill(0);
  busVolume_.fill(1.0f);
}

// Nulling each owner's mixer pointer turns a later AudioSource::Detach into a no-op instead of a
// call into a dead mixer. An end already recorded is kept; only None becomes Stopped.
AudioMixer::~AudioMixer() {
  std::lock_guard lock(mutex_);
  for (VoiceOwner* o : owners_) {
    o->mixer = nullptr;
    o->pending = o->live = 0;
    if (o->lastEnd == VoiceEnd::None) o->lastEnd = VoiceEnd::Stopped;
  }
}

void AudioMixer::Register(VoiceOwner& owner) {
  std::lock_guard lock(mutex_);
  if (owner.mixer == this) return;
  owner.mixer = this;
  owners_.push_back(&owner);
}

void AudioMixer::Unregister(VoiceOwner& owner) {
  std::lock_guard lock(mutex_);
  if (owner.mixer != this) return;
  // Voices end before the owner is let go: EndVoice writes to its counts, and a voice left behind
  // would make the next render read through a stale owner pointer.
  for (Voice& v : voices_)
    if (v.owner == &owner) EndVoice(v, VoiceEnd::Stopped);
  std::erase(owners_, &owner);
  owner.mixer = nullptr;
}

bool AudioMixer::StartVoice(VoiceOwner& owner, const VoiceStart& start) {
  // A rate's first filter is made here, outside the lock the audio thread
  // mixes under; tables are kept for the run.
  const Resampler::Table* table =
      start.samples && !start.stream ? Resampler::TableFor(start.samples->rate).get() : nullptr;
  std::lock_guard lock(mutex_);
  if (owner.mixer != this || (!start.pcm && !start.stream && !start.samples)) return false;
  if (!start.stream && start.samples && start.samples->channels != 1 && start.samples->channels != 2) return false;
  for (Voice& v : voices_) {
    if (v.owner) continue;
    v.owner = &owner;
    v.stream = start.stream;
    v.samples = start.stream ? nullptr : start.samples;
    v.pcm = start.stream || start.samples ? nullptr : start.pcm;
    if (v.samples) {
      v.table = table;
      const bool mono = v.samples->channels == 1;
      if (!v.table)
        v.kind = mono ? kCopyMono : kCopyStereo;
      else if (v.table->Exact())
        v.kind = mono ? kSincMono : kSincStereo;
      else
        v.kind = mono ? kSharedMono : kSharedStereo;
      v.out = v.passStart = v.passOut = 0;
    }
    v.tag = start.tag;
    v.serial = nextSerial_++;
    v.pos = 0;
    v.category = start.category >= 0 && start.category < kMaxCategories ? start.category : -1;
    v.loop = start.loop;
    v.stopping = false;
    v.started = false;
    if (start.fadeInFrames > 0) {
      v.fade = 0;
      v.fadeLeft = start.fadeInFrames;
      v.fadeStep = 1.0f / static_cast<float>(start.fadeInFrames);
    } else {
      v.fade = 1;
      v.fadeLeft = 0;
      v.fadeStep = 0;
    }
    ++owner.pending;
    ++activeVoices_;
    return true;
  }
  Log::Warning("Audio mixer: every voice is busy; a sound was dropped");
  return false;
}

void AudioMixer::StopVoices(VoiceOwner& owner, int fadeOutFrames) {
  std::lock_guard lock(mutex_);
  // Set even when the owner has no voice in the pool, so State reports Stopped after this call
  // whatever ended before.
  owner.lastEnd = VoiceEnd::Stopped;
  for (Voice& v : voices_) {
    if (v.owner != &owner) continue;
    if (fadeOutFrames <= 0 || !v.started || v.fade <= 0) {
      EndVoice(v, VoiceEnd::Stopped);
    } else if (!v.stopping) {
      v.stopping = true;
      v.fadeLeft = fadeOutFrames;
      // The ramp starts from the level reached so far: a voice halfway through its fade-in,
      // stopped over 100 frames, steps by -0.5/100 = -0.005. A voice already stopping keeps its
      // first ramp, so repeated calls do not prolong it.
      v.fadeStep = -v.fade / static_cast<float>(fadeOutFrames);
    }
  }
}

void AudioMixer::StopTag(const void* tag) {
  // Tags are compared by address and never dereferenced. A null tag matches the voices started
  // without one.
  std::lock_guard lock(mutex_);
  for (Voice& v : voices_)
    if (v.owner && v.tag == tag) EndVoice(v, VoiceEnd::Stopped);
}

void AudioMixer::SetVolume(VoiceOwner& owner, float volume) {
  std::lock_guard lock(mutex_);
  owner.volume = volume;
}

void AudioMixer::SetPaused(VoiceOwner& owner, bool paused) {
  std::lock_guard lock(mutex_);
  owner.paused = paused;
}

void AudioMixer::SetLoop(VoiceOwner& owner, bool loop) {
  std::lock_guard lock(mutex_);
  // Reaches only voices already in the pool; later ones take VoiceStart::loop. Clearing it lets a
  // voice play on to the end of its current pass.
  for (Voice& v : voices_)
    if (v.owner == &owner) v.loop = loop;
}

AudioMixer::OwnerState AudioMixer::State(const VoiceOwner& owner) const {
  std::lock_guard lock(mutex_);
  return OwnerState{owner.pending, owner.live, owner.lastEnd, owner.paused};
}

long long AudioMixer::Position(const VoiceOwner& owner) const {
  std::lock_guard lock(mutex_);
  // Slots are reused in any order, so the serial, not the place in the array, tells which voice is
  // oldest.
  const Voice* oldest = nullptr;
  for (const Voice& v : voices_)
    if (v.owner == &owner && (!oldest || v.serial < oldest->serial)) oldest = &v;
  return oldest ? static_cast<long long>(oldest->pos) : -1;
}

int AudioMixer::ActiveVoices() const {
  std::lock_guard lock(mutex_);
  return activeVoices_;
}

void AudioMixer::SetCategory(int index, float volume, int bus) {
  if (index < 0 || index >= kMaxCategories) return;
  std::lock_guard lock(mutex_);
  categoryVolume_[index] = volume;
  // A bus below kMaxBuses but not below busCount_ is stored as given; RenderBlock sends it to bus
  // 0 until SetBuses raises the count.
  categoryBus_[index] = bus >= 0 && bus < kMaxBuses ? bus : 0;
}

void AudioMixer::SetCategoryVolume(int index, float volume) {
  if (index < 0 || index >= kMaxCategories) return;
  std::lock_guard lock(mutex_);
  categoryVolume_[index] = volume;
}

void AudioMixer::SetBuses(int count, const float* volumes) {
  std::lock_guard lock(mutex_);
  busCount_ = std::clamp(count, 1, kMaxBuses);
  for (int b = 0; b < kMaxBuses; ++b) {
    busVolume_[b] = volumes && b < count ? volumes[b] : 1.0f;
    analyzers_[b] = Analyzer{};
  }
}

void AudioMixer::SetAnalyzer(bool enabled, int intervalMs, int peakHoldMs) {
  std::lock_guard lock(mutex_);
  analyzerOn_ = enabled;
  // Converted to frames: 50 ms gives 50 * 48 = 2400. The window is never below one frame, which
  // CloseWindow needs as a divisor.
  analyzerWindow_ = std::max(1, std::clamp(intervalMs, 1, 10000) * (kAudioSampleRate / 1000));
  analyzerHold_ = std::clamp(peakHoldMs, 0, 60000) * (kAudioSampleRate / 1000);
  // The analysers must restart with the new window: a frame count carried over from a longer one
  // could make the next segment length negative.
  for (Analyzer& a : analyzers_) a = Analyzer{};
}

std::optional<BusLevels> AudioMixer::Levels(int bus) const {
  std::lock_guard lock(mutex_);
  if (!analyzerOn_ || bus < 0 || bus >= busCount_) return std::nullopt;
  return analyzers_[bus].levels;
}

void AudioMixer::Render(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  while (frames > 0) {
    const int n = static_cast<int>(std::min<std::size_t>(frames, kBlockFrames));
    RenderBlock(out, n);
    if (out) out += static_cast<std::size_t>(n) * kAudioChannels;
    frames -= static_cast<std::size_t>(n);
  }
}

void AudioMixer::RenderBlock(float* out, int frames) {
  const std::size_t samples = static_cast<std::size_t>(frames) * kAudioChannels;
  if (activeVoices_ == 0) {
    // Nothing sounds: every bus is silent, so only the analysers' windows move on.
    if (out) std::memset(out, 0, samples * sizeof(float));
    if (analyzerOn_)
      for (int b = 0; b < busCount_; ++b) AnalyseSilence(analyzers_[b], frames);
    return;
  }
  // A bus is cleared when its first voice of the block mixes into it; a bus
  // nothing sounded on stays untouched and is analysed as silence.
  unsigned used = 0;
  const auto bus = [&](int b) {
    if (!(used & (1u << b))) {
      std::memset(busBuffer_[b].data(), 0, samples * sizeof(float));
      used |= 1u << b;
    }
    return busBuffer_[b].data();
  };
  for (Voice& v : voices_) {
    if (!v.owner || v.owner->paused) continue;
    if (!v.started) {
      v.started = true;
      --v.owner->pending;
      ++v.owner->live;
    }
    float gain = v.owner->volume;
    int b = 0;
    if (v.category >= 0) {
      gain *= categoryVolume_[v.category];
      b = categoryBus_[v.category] < busCount_ ? categoryBus_[v.category] : 0;
    }
    if (v.stream)
      MixStream(v, bus(b), frames, gain);
    else if (v.samples)
      MixCue(v, bus(b), frames, gain);
    else
      MixVoice(v, bus(b), frames, gain);
  }

  if (!out && !analyzerOn_) return;
  bool first = true;
  for (int b = 0; b < busCount_; ++b) {
    if (!(used & (1u << b))) {
      if (analyzerOn_) AnalyseSilence(analyzers_[b], frames);
      continue;
    }
    float* buf = busBuffer_[b].data();
    if (const float g = busVolume_[b]; g != 1.0f)
      for (std::size_t i = 0; i < samples; ++i) buf[i] *= g;
    if (analyzerOn_) Analyse(analyzers_[b], buf, frames);
    if (!out) continue;
    if (first)
      std::memcpy(out, buf, samples * sizeof(float));
    else
      for (std::size_t i = 0; i < samples; ++i) out[i] += buf[i];
    first = false;
  }
  if (!out) return;
  if (first) {
    std::memset(out, 0, samples * sizeof(float));
    return;
  }
  // NaN passes std::clamp (every comparison with it is false); it is made
  // silence here so nothing non-finite ever reaches the device.
  for (std::size_t i = 0; i < samples; ++i) {
    const float v = out[i];
    out[i] = v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  }
}

template <int C, typename T>
void AudioMixer::MixFrames(Voice& v, const T* s, float* d, int seg, float gain) {
  if (v.fadeLeft > 0) {
    float f = v.fade;
    const float step = v.fadeStep;
    for (int i = 0; i < seg; ++i) {
      f += step;
      const float g = gain * f;
      d[2 * i] += static_cast<float>(s[C * i]) * g;
      d[2 * i + 1] += static_cast<float>(s[C * i + C - 1]) * g;
    }
    v.fadeLeft -= seg;
    v.fade = v.fadeLeft > 0 ? f : (v.stopping ? 0.0f : 1.0f);
  } else if (C == 2) {
    const float g = gain * v.fade;
    const int n = seg * kAudioChannels;
    for (int i = 0; i < n; ++i) d[i] += static_cast<float>(s[i]) * g;
  } else {
    const float g = gain * v.fade;
    for (int i = 0; i < seg; ++i) {
      const float x = static_cast<float>(s[i]) * g;
      d[2 * i] += x;
      d[2 * i + 1] += x;
    }
  }
}

void AudioMixer::MixVoice(Voice& v, float* dst, int frames, float gain) {
  const float* src = v.pcm->samples.data();
  const std::size_t length = v.pcm->frames;
  int done = 0;
  while (done < frames) {
    if (v.pos >= length) {
      if (!v.loop || length == 0) break;
      v.pos = 0;
    }
    int seg = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(frames - done), length - v.pos));
    if (v.fadeLeft > 0) seg = std::min(seg, v.fadeLeft);
    MixFrames<2>(v, src + v.pos * kAudioChannels, dst + static_cast<std::size_t>(done) * kAudioChannels, seg, gain);
    v.pos += static_cast<std::size_t>(seg);
    done += seg;
    if (v.stopping && v.fadeLeft == 0) {
      EndVoice(v, VoiceEnd::Stopped);
      return;
    }
  }
  // Ending as soon as the last frame is out lets PlayEnd show on the frame the
  // sound finishes, not one mix later.
  if (v.pos >= length && !v.loop) EndVoice(v, v.stopping ? VoiceEnd::Stopped : VoiceEnd::Ended);
}

// As MixVoice, with the frames read from the voice's stream: the loop point
// rewinds the stream, so the frames across it are those of the sound's end
// and then its start, as in a sound decoded whole.
void AudioMixer::MixStream(Voice& v, float* dst, int frames, float gain) {
  CueStream& stream = *v.stream;
  int done = 0;
  while (done < frames) {
    int want = frames - done;
    if (v.fadeLeft > 0) want = std::min(want, v.fadeLeft);
    const std::span<const float> ready = stream.Peek(static_cast<std::size_t>(want));
    if (ready.empty()) {
      if (!stream.AtEnd()) break;  // not expected: a stream that is not over always has a frame
      if (!v.loop || stream.CutShort() || v.pos == 0) break;
      v.pos = 0;
      if (!stream.Rewind()) break;
      continue;
    }
    const int seg = static_cast<int>(ready.size() / kAudioChannels);
    MixFrames<2>(v, ready.data(), dst + static_cast<std::size_t>(done) * kAudioChannels, seg, gain);
    stream.Consume(static_cast<std::size_t>(seg));
    v.pos += static_cast<std::size_t>(seg);
    done += seg;
    if (v.stopping && v.fadeLeft == 0) {
      EndVoice(v, VoiceEnd::Stopped);
      return;
    }
  }
  if (!stream.AtEnd()) return;
  if (stream.CutShort()) {
    for (auto& slot : cutShort_)
      if (!slot) {
        slot = v.stream;  // logged by the game thread; a full list drops the line, not the stop
        break;
      }
  } else if (v.loop && v.pos > 0) {
    return;  // the next mix rewinds it
  }
  EndVoice(v, v.stopping ? VoiceEnd::Stopped : VoiceEnd::Ended);
}

// As MixVoice, resampling the cue's frames for this block only. A pass ends
// at the output frame its source frames end on; a loop runs straight on
// into the next pass, whose first frames the filter already read.
void AudioMixer::MixCue(Voice& v, float* dst, int frames, float gain) {
  const CueSamples& cue = *v.samples;
  const auto n = static_cast<std::uint64_t>(cue.frames);
  // The samples are 16-bit units; the scale is a power of two, so exact.
  const float scaled = gain * (1.0f / 32768.0f);
  float* buf = cueBuffer_.data();
  float* window = cueWindow_.data();
  int done = 0;
  while (done < frames) {
    const std::uint64_t passEnd = OutputBefore(v.table, v.passStart + n, v.loop);
    if (v.out >= passEnd) {
      if (!v.loop || n == 0) break;
      v.passStart += n;
      v.passOut = OutputBefore(v.table, v.passStart, true);
      v.pos = static_cast<std::size_t>(v.out - v.passOut);
      continue;
    }
    int seg = static_cast<int>(std::min<std::uint64_t>(static_cast<std::uint64_t>(frames - done), passEnd - v.out));
    if (v.fadeLeft > 0) seg = std::min(seg, v.fadeLeft);
    const CueReader r{cue.samples.data(), static_cast<std::int64_t>(n), static_cast<std::int64_t>(v.passStart),
                      v.loop};
    float* d = dst + static_cast<std::size_t>(done) * kAudioChannels;
    switch (v.kind) {
      case kCopyMono:  // every frame of the segment lies in the pass
        MixFrames<1>(v, r.s + (v.out - v.passStart), d, seg, scaled);
        break;
      case kCopyStereo:
        MixFrames<2>(v, r.s + (v.out - v.passStart) * 2, d, seg, scaled);
        break;
      case kSincMono:
        ResampleCue<1, true>(*v.table, r, v.out, buf, seg, window, kCueWindowFrames);
        MixFrames<1>(v, buf, d, seg, scaled);
        break;
      case kSincStereo:
        ResampleCue<2, true>(*v.table, r, v.out, buf, seg, window, kCueWindowFrames);
        MixFrames<2>(v, buf, d, seg, scaled);
        break;
      case kSharedMono:
        ResampleCue<1, false>(*v.table, r, v.out, buf, seg, window, kCueWindowFrames);
        MixFrames<1>(v, buf, d, seg, scaled);
        break;
      default:
        ResampleCue<2, false>(*v.table, r, v.out, buf, seg, window, kCueWindowFrames);
        MixFrames<2>(v, buf, d, seg, scaled);
        break;
    }
    v.out += static_cast<std::uint64_t>(seg);
    v.pos += static_cast<std::size_t>(seg);
    done += seg;
    if (v.stopping && v.fadeLeft == 0) {
      EndVoice(v, VoiceEnd::Stopped);
      return;
    }
  }
  if (!v.loop && v.out >= OutputBefore(v.table, v.passStart + n, false))
    EndVoice(v, v.stopping ? VoiceEnd::Stopped : VoiceEnd::Ended);
}

std::vector<std::shared_ptr<CueStream>> AudioMixer::TakeCutShort() {
  std::vector<std::shared_ptr<CueStream>> taken;
  std::lock_guard lock(mutex_);
  // Moving out leaves the slot null, which marks it free for MixStream.
  for (auto& slot : cutShort_)
    if (slot) taken.push_back(std::move(slot));
  return taken;
}

void AudioMixer::Analyse(Analyzer& a, const float* buf, int frames) {
  int i = 0;
  while (i < frames) {
    // Windows run across blocks: with 2400 frames, nine blocks give 2304, the tenth closes the
    // window with 96 and starts the next with 160.
    const int seg = std::min(frames - i, analyzerWindow_ - a.frames);
    for (int f = i; f < i + seg; ++f) {
      for (int c = 0; c < kAudioChannels; ++c) {
        const float s = buf[f * kAudioChannels + c];
        a.sumSq[c] += static_cast<double>(s) * s;
        a.peak[c] = std::max(a.peak[c], std::fabs(s));
      }
    }
    a.frames += seg;
    i += seg;
    if (a.frames < analyzerWindow_) continue;
    CloseWindow(a);
  }
}

void AudioMixer::CloseWindow(Analyzer& a) {
  for (int c = 0; c < kAudioChannels; ++c) {
    a.levels.rms[c] = static_cast<float>(std::sqrt(a.sumSq[c] / a.frames));
    a.levels.peak[c] = a.peak[c];
    a.holdLeft[c] -= a.frames;
    // The held peak gives way to an equal or higher one, or when its time runs out. With a window
    // of 2400 and a hold of 4800, a peak of 0.8 followed by 0.2 survives one more window and drops
    // to 0.2 at the second.
    if (a.peak[c] >= a.levels.peakHold[c] || a.holdLeft[c] <= 0) {
      a.levels.peakHold[c] = a.peak[c];
      a.holdLeft[c] = analyzerHold_;
    }
    a.sumSq[c] = 0;
    a.peak[c] = 0;
  }
  a.frames = 0;
}

// Analyse over `frames` of silence: the sums and peaks stand as they are,
// so whole windows are closed without looking at a sample.
void AudioMixer::AnalyseSilence(Analyzer& a, int frames) {
  while (frames > 0) {
    const int seg = std::min(frames, analyzerWindow_ - a.frames);
    a.frames += seg;
    frames -= seg;
    if (a.frames < analyzerWindow_) return;
    CloseWindow(a);
  }
}

void AudioMixer::EndVoice(Voice& v, VoiceEnd why) {
  VoiceOwner* o = v.owner;
  if (!o) return;
  if (v.started)
    --o->live;
  else
    --o->pending;
  o->lastEnd = why;
  --activeVoices_;
  v.owner = nullptr;
  v.pcm.reset();
  v.stream.reset();
  v.samples.reset();
  v.table = nullptr;
  v.tag = nullptr;
}

}  // namespace engine
