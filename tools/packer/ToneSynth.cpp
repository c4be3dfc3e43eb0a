/*
 * Turns a JSON description of a tone into mono float samples, or into a 16-bit WAV file in memory.
 * SynthesizeWav calls SynthesizeSamples, which has ExpandedNotes flatten score phrases into one
 * note list, then checks each note, shapes it and adds it to a shared mix, and last applies the
 * overall volume, fade and clamp. The raw wave comes from Wave or, for voices, from VoiceWave. Bad
 * input is thrown inside, then logged and returned as an empty optional, so a caller gets a whole
 * tone or none.
 */
#include "tools/packer/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/AssetJson.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace avgpack {

using namespace engine::assetjson;
using engine::Vec2;

namespace {

// Bounds the mix buffer: at the top rate of 96000 this is 57.6 million floats. The error text in
// SynthesizeSamples repeats the number, so change both together.
constexpr float kMaxSeconds = 600;

// Formant centres (first, second) of the vowels a "voice" note can take.
struct Vowel {
  char name;
  double f1, f2;
};
constexpr Vowel kVowels[] = {{'a', 800, 1200}, {'e', 500, 1900}, {'i', 300, 2300}, {'o', 500, 900}, {'u', 330, 800}};

// A voiced sound: the harmonics of `phase`'s pitch weighted by two formant
// peaks, so a run of short notes with gaps reads as syllables.
float VoiceWave(double phase, double freq, const Vowel& v) {
  double sum = 0;
  for (int k = 1; k <= 16; ++k) {
    double h = k * freq;
    // Harmonics rise with k, so the rest can be skipped. 4000 Hz is half the lowest rate allowed,
    // which keeps harmonics from aliasing; at 440 Hz the last one used is k = 9 (3960 Hz), and a
    // pitch above 4000 Hz gives silence.
    if (h > 4000) break;
    // 1 at the centre and one half at `width` Hz away: for "a", 920 Hz is 120 from 800 and scores
    // 0.5.
    auto peak = [h](double c, double width) { return 1.0 / (1.0 + ((h - c) / width) * ((h - c) / width)); };
    double amp = (peak(v.f1, 120) + 0.6 * peak(v.f2, 200) + 0.08) / std::sqrt(static_cast<double>(k));
    sum += amp * std::sin(2 * std::numbers::pi * k * phase);
  }
  return static_cast<float>(sum * 0.45);
}

// Takes phase in cycles and uses only its fraction, except for noise, which ignores phase and
// advances the caller's state. Any name not matched falls through to noise, so the caller must
// reject unknown names first.
float Wave(const std::string& wave, double phase, std::uint32_t& noise) {
  double f = phase - std::floor(phase);
  if (wave == "sine") return static_cast<float>(std::sin(2 * std::numbers::pi * f));
  if (wave == "square") return f < 0.5 ? 1.0f : -1.0f;
  if (wave == "triangle") return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
  if (wave == "saw") return static_cast<float>(2 * f - 1);
  noise = noise * 1664525u + 1013904223u;  // "noise": a fixed-seed generator
  // The top 24 bits fit a float exactly, giving -1 up to just under 1.
  return static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2 - 1;
}

// Low byte first, as WAV requires, whatever the byte order of the machine.
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// The tone's notes: its own "notes", then every "score" entry's phrase
// placed at the entry's time, transposed by its semitones and scaled by its
// volume. So a long tune names each phrase once.
Json ExpandedNotes(const Json& tone) {
  Json notes = Array(tone, "notes");
  const Json& score = Array(tone, "score");
  if (score.empty()) return notes;
  auto phrases = tone.find("phrases");
  if (phrases == tone.end() || !phrases->is_object()) throw AssetDataError("a \"score\" needs \"phrases\"");
  for (const Json& entry : score) {
    Object(entry, "a score entry");
    const std::string name = RequiredText(entry, "phrase");
    auto phrase = phrases->find(name);
    if (phrase == phrases->end() || !phrase->is_array())
      throw AssetDataError(engine::Format("no phrase \"{0}\"", name));
    const float at = Number(entry, "at", 0), semitones = Number(entry, "transpose", 0);
    const float volume = Number(entry, "volume", 1);
    if (at < 0 || volume < 0 || std::fabs(semitones) > 48)
      throw AssetDataError("a score entry needs a time and volume of 0 or more and at most 48 semitones");
    // Twelve semitones double the pitch: 440 Hz becomes 880 with 12 and 220 with -12.
    const double ratio = std::pow(2.0, semitones / 12.0);
    for (const Json& n : *phrase) {
      Object(n, "a note");
      // A copy, because several score entries may place the same phrase.
      Json placed = n;
      placed["start"] = Number(n, "start", 0) + at;
      placed["frequency"] = Number(n, "frequency", 440) * ratio;
      // Left out when the note has none, since the synthesizer then defaults "to" to the
      // transposed frequency; writing a default here would add an unwanted glide.
      if (n.contains("to")) placed["to"] = Number(n, "to", 440) * ratio;
      placed["volume"] = Number(n, "volume", 1) * volume;
      notes.push_back(std::move(placed));
    }
  }
  return notes;
}

}  // namespace

// A positive rateOverride replaces the tone's own "rate" and must pass the same range check. The
// samples don't carry their rate, so the caller has to know which one applied.
std::optional<std::vector<float>> SynthesizeSamples(const Json& tone, std::string_view what, int rateOverride) {
  try {
    Object(tone, "tone");
    int rate = rateOverride > 0 ? rateOverride : Integer(tone, "rate", 22050);
    float seconds = RequiredNumber(tone, "seconds");
    float volume = Number(tone, "volume", 0.5f);
    float fadeOut = Number(tone, "fadeOut", 0.01f);
    if (rate < 8000 || rate > 96000) throw AssetDataError("\"rate\" must be 8000..96000");
    if (seconds <= 0 || seconds > kMaxSeconds) throw AssetDataError("\"seconds\" must be above 0 and at most 600");
    const auto frames = static_cast<std::size_t>(std::lround(seconds * rate));
    std::vector<float> mix(frames, 0.0f);
    // Seeded on each call, so the same tone gives the same samples. The notes share the one state,
    // so changing their order changes the noise.
    std::uint32_t noise = 12345;
    const Json notes = ExpandedNotes(tone);
    for (const Json& n : notes) {
      Object(n, "a note");
      std::string wave = Text(n, "wave", "sine");
      if (wave != "sine" && wave != "square" && wave != "triangle" && wave != "saw" && wave != "noise" &&
          wave != "voice")
        throw AssetDataError(engine::Format("unknown wave \"{0}\"", wave));
      float freq = Number(n, "frequency", 440), start = Number(n, "start", 0);
      // Without a duration the note runs to the end of the tone. If it also starts past the end,
      // that default is negative and the tone is refused; with a duration of its own it is just
      // cut to nothing.
      float dur = Number(n, "duration", seconds - start), vol = Number(n, "volume", 1);
      if (freq <= 0 || start < 0 || dur < 0) throw AssetDataError("a note needs a positive frequency and times");
      // Optional shaping: a glide to "to" Hz, attack and release ramps, an
      // exponential "decay" (bells, drops), a one-pole "lowpass" cut-off (rain,
      // wind), a "tremolo" of [rate Hz, depth 0..1], and a "vowel" for voices.
      const float to = Number(n, "to", freq);
      const float attack = Number(n, "attack", 0.005f), release = Number(n, "release", 0.005f);
      const float decay = Number(n, "decay", 0), cutoff = Number(n, "lowpass", 0);
      if (to <= 0 || attack < 0 || release < 0 || decay < 0 || cutoff < 0)
        throw AssetDataError("\"to\", \"attack\", \"release\", \"decay\" and \"lowpass\" must be positive");
      float tremRate = 0, tremDepth = 0;
      if (auto tr = n.find("tremolo"); tr != n.end()) {
        Vec2 v = Vec2Value(*tr, "tremolo");
        tremRate = v.x;
        tremDepth = std::clamp(v.y, 0.0f, 1.0f);
      }
      const Vowel* vowel = &kVowels[0];
      if (wave == "voice") {
        std::string name = Text(n, "vowel", "a");
        auto it = std::find_if(std::begin(kVowels), std::end(kVowels),
                               [&](const Vowel& v) { return name.size() == 1 && v.name == name[0]; });
        if (it == std::end(kVowels)) throw AssetDataError(engine::Format("unknown vowel \"{0}\"", name));
        vowel = &*it;
      }
      auto first = std::min(frames, static_cast<std::size_t>(start * rate));
      auto last = std::min(frames, static_cast<std::size_t>((start + dur) * rate));
      const double len = last > first ? static_cast<double>(last - first) : 0.0;
      // The ramps never overlap, and a few milliseconds keep the note from clicking.
      const double rise = std::min(static_cast<double>(attack) * rate, len / 2);
      const double fall = std::min(static_cast<double>(release) * rate, len / 2);
      // With no cut-off alpha is 1, so the filter below passes the wave through.
      const double alpha = cutoff > 0 ? 1 - std::exp(-2 * std::numbers::pi * cutoff / rate) : 1.0;
      double phase = 0, low = 0;
      for (std::size_t i = first; i < last; ++i) {
        double t = static_cast<double>(i - first);
        double env = 1.0;
        if (rise > 0) env = std::min(env, t / rise);
        if (fall > 0) env = std::min(env, static_cast<double>(last - i) / fall);
        if (decay > 0) env *= std::exp(-t / (decay * rate));
        // Starts at full level and dips to 1 - depth: a depth of 0.5 swings between 1 and 0.5.
        if (tremRate > 0) env *= 1 - tremDepth * 0.5 * (1 - std::cos(2 * std::numbers::pi * tremRate * t / rate));
        double f = len > 0 ? freq + (to - freq) * (t / len) : freq;
        float v = wave == "voice" ? VoiceWave(phase, f, *vowel) : Wave(wave, phase, noise);
        // Phase is summed step by step, so a glide changes pitch without a jump in the wave.
        phase += f / rate;
        low += alpha * (v - low);
        // Overlapping notes add up and may pass 1 here; the clamp comes after the overall volume.
        mix[i] += static_cast<float>(env * vol * low);
      }
    }
    const auto fadeFrames = static_cast<std::size_t>(std::max(0.0f, fadeOut) * rate);
    for (std::size_t i = 0; i < frames; ++i) {
      float g = volume;
      // Adding to i avoids an unsigned underflow when the fade is longer than the tone. In that
      // case the gain starts below full: 100 frames with a 200-frame fade begin at 0.5.
      if (fadeFrames && i + fadeFrames > frames) g *= static_cast<float>(frames - i) / static_cast<float>(fadeFrames);
      mix[i] = std::clamp(mix[i] * g, -1.0f, 1.0f);
    }
    return mix;
  } catch (const std::exception& e) {
    engine::Log::Error(engine::Format("Tone {0}: {1}", what, e.what()));
    return std::nullopt;
  }
}

std::optional<std::vector<std::uint8_t>> SynthesizeWav(const Json& tone, std::string_view what) {
  auto samples = SynthesizeSamples(tone, what);
  if (!samples) return std::nullopt;
  // Must use the same default as SynthesizeSamples, called here with no override, or the header
  // would give the wrong playback speed.
  const int rate = tone.value("rate", 22050);
  const auto dataBytes = static_cast<std::uint32_t>(samples->size() * 2);
  std::vector<std::uint8_t> b;
  b.reserve(44 + dataBytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  // The size of all that follows this field: the 44-byte header less its first 8 bytes, plus the
  // data.
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<std::uint32_t>(rate));
  // Bytes per second: one channel of 2-byte samples.
  Put32(b, static_cast<std::uint32_t>(rate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  // The samples are already within -1..1, so the product fits 16 bits, from -32767 to 32767.
  for (float s : *samples) Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
  return b;
}

}  // namespace avgpack
