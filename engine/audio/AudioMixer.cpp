/*
 * Mixes a fixed pool of voices into interleaved stereo float. StartVoice claims a free slot as
 * pending; Render cuts a request into blocks, and RenderBlock turns pending voices live, sums the
 * unpaused ones into their buses through MixVoice or MixStream, then scales, measures and adds the
 * buses and clamps the sum. While the mixer lives, voices end only through EndVoice, which keeps
 * the owner's counts and activeVoices_ in step. The private helpers run with mutex_ already held;
 * it is not recursive, so they must not call a public method that locks.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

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
  std::lock_guard lock(mutex_);
  if (owner.mixer != this || (!start.pcm && !start.stream)) return false;
  for (Voice& v : voices_) {
    if (v.owner) continue;
    v.owner = &owner;
    // When both are given the stream wins, and the voice holds just one source.
    v.pcm = start.stream ? nullptr : start.pcm;
    v.stream = start.stream;
    v.tag = start.tag;
    v.serial = nextSerial_++;
    v.pos = 0;
    // An index out of range becomes -1, so RenderBlock can index the category arrays with no check
    // of its own.
    v.category = start.category >= 0 && start.category < kMaxCategories ? start.category : -1;
    v.loop = start.loop;
    v.stopping = false;
    v.started = false;
    if (start.fadeInFrames > 0) {
      v.fade = 0;
      v.fadeLeft = start.fadeInFrames;
      // MixFrames adds the step before it uses the level, so a fade-in of 480 frames plays its
      // first frame at 1/480 and its last at full level.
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
    // The bus buffers hold kBlockFrames frames, so 600 frames go out as 256, 256 and 88. The lock
    // spans the whole call, so changes from other threads take effect between Render calls, not
    // between blocks.
    const int n = static_cast<int>(std::min<std::size_t>(frames, kBlockFrames));
    RenderBlock(out, n);
    out += static_cast<std::size_t>(n) * kAudioChannels;
    frames -= static_cast<std::size_t>(n);
  }
}

void AudioMixer::RenderBlock(float* out, int frames) {
  const std::size_t samples = static_cast<std::size_t>(frames) * kAudioChannels;
  if (activeVoices_ == 0) {
    // Nothing sounds: every bus is silent, so only the analysers' windows move on.
    std::memset(out, 0, samples * sizeof(float));
    if (analyzerOn_)
      for (int b = 0; b < busCount_; ++b) AnalyseSilence(analyzers_[b], frames);
    return;
  }
  for (int b = 0; b < busCount_; ++b) std::memset(busBuffer_[b].data(), 0, samples * sizeof(float));

  if (activeVoices_ > 0) {
    for (Voice& v : voices_) {
      // A paused owner's voices keep their position and fade, and one not yet started stays
      // pending.
      if (!v.owner || v.owner->paused) continue;
      if (!v.started) {
        v.started = true;
        --v.owner->pending;
        ++v.owner->live;
      }
      float gain = v.owner->volume;
      int bus = 0;
      if (v.category >= 0) {
        gain *= categoryVolume_[v.category];
        bus = categoryBus_[v.category] < busCount_ ? categoryBus_[v.category] : 0;
      }
      if (v.stream)
        MixStream(v, busBuffer_[bus].data(), frames, gain);
      else
        MixVoice(v, busBuffer_[bus].data(), frames, gain);
    }
  }

  std::memset(out, 0, samples * sizeof(float));
  for (int b = 0; b < busCount_; ++b) {
    float* buf = busBuffer_[b].data();
    if (const float g = busVolume_[b]; g != 1.0f)
      for (std::size_t i = 0; i < samples; ++i) buf[i] *= g;
    // Measured after the bus volume but before the final clamp, so a peak can read above 1.
    if (analyzerOn_) Analyse(analyzers_[b], buf, frames);
    for (std::size_t i = 0; i < samples; ++i) out[i] += buf[i];
  }
  // NaN passes std::clamp (every comparison with it is false); it is made
  // silence here so nothing non-finite ever reaches the device.
  for (std::size_t i = 0; i < samples; ++i) {
    const float v = out[i];
    out[i] = v == v ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
  }
}

// Callers cap `seg` at fadeLeft while a ramp runs, so a ramp ends exactly at the end of a segment.
void AudioMixer::MixFrames(Voice& v, const float* s, float* d, int seg, float gain) {
  if (v.fadeLeft > 0) {
    float f = v.fade;
    const float step = v.fadeStep;
    for (int i = 0; i < seg; ++i) {
      f += step;
      const float g = gain * f;
      d[2 * i] += s[2 * i] * g;
      d[2 * i + 1] += s[2 * i + 1] * g;
    }
    v.fadeLeft -= seg;
    // Lands on exactly 0 or 1, dropping the rounding error the repeated additions gathered.
    v.fade = v.fadeLeft > 0 ? f : (v.stopping ? 0.0f : 1.0f);
  } else {
    const float g = gain * v.fade;
    const int n = seg * kAudioChannels;
    for (int i = 0; i < n; ++i) d[i] += s[i] * g;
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
    // A segment stops at the block's end, the sound's end or the ramp's end. A looping sound of
    // 300 frames fills its second block with its last 44 frames, wraps, then adds 212 from the
    // start.
    int seg = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(frames - done), length - v.pos));
    if (v.fadeLeft > 0) seg = std::min(seg, v.fadeLeft);
    MixFrames(v, src + v.pos * kAudioChannels, dst + static_cast<std::size_t>(done) * kAudioChannels, seg, gain);
    v.pos += static_cast<std::size_t>(seg);
    done += seg;
    if (v.stopping && v.fadeLeft == 0) {
      // EndVoice drops the buffer `src` points into, so the voice must not be touched afterwards.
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
      // A pass that gave no frame is not rewound, or an empty looping stream would spin here
      // forever.
      if (!v.loop || stream.CutShort() || v.pos == 0) break;
      // Cleared before the rewind, so if that fails and the stream still reads as over, the check
      // below ends the voice instead of waiting for another mix.
      v.pos = 0;
      if (!stream.Rewind()) break;
      continue;
    }
    const int seg = static_cast<int>(ready.size() / kAudioChannels);
    MixFrames(v, ready.data(), dst + static_cast<std::size_t>(done) * kAudioChannels, seg, gain);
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
        // The copied pointer keeps the stream alive after EndVoice releases the voice's own.
        slot = v.stream;  // logged by the game thread; a full list drops the line, not the stop
        break;
      }
  } else if (v.loop && v.pos > 0) {
    return;  // the next mix rewinds it
  }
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
  // The count to lower depends on whether RenderBlock has moved this voice from pending to live.
  if (v.started)
    --o->live;
  else
    --o->pending;
  o->lastEnd = why;
  --activeVoices_;
  // A null owner is what marks the slot free for StartVoice.
  v.owner = nullptr;
  v.pcm.reset();
  v.stream.reset();
  v.tag = nullptr;
}

}  // namespace engine
