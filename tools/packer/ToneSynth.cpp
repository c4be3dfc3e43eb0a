#include "tools/packer/ToneSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/assets/AssetJson.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace avgpack {

using namespace engine::assetjson;

namespace {

constexpr float kMaxSeconds = 600;

float Wave(const std::string& wave, double phase, std::uint32_t& noise) {
  double f = phase - std::floor(phase);
  if (wave == "sine") return static_cast<float>(std::sin(2 * std::numbers::pi * f));
  if (wave == "square") return f < 0.5 ? 1.0f : -1.0f;
  if (wave == "triangle") return static_cast<float>(f < 0.5 ? 4 * f - 1 : 3 - 4 * f);
  if (wave == "saw") return static_cast<float>(2 * f - 1);
  noise = noise * 1664525u + 1013904223u;  // "noise": a fixed-seed generator
  return static_cast<float>(noise >> 8) / static_cast<float>(1u << 24) * 2 - 1;
}

void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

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
    std::uint32_t noise = 12345;
    for (const Json& n : Array(tone, "notes")) {
      Object(n, "a note");
      std::string wave = Text(n, "wave", "sine");
      if (wave != "sine" && wave != "square" && wave != "triangle" && wave != "saw" && wave != "noise")
        throw AssetDataError(engine::Format("unknown wave \"{0}\"", wave));
      float freq = Number(n, "frequency", 440), start = Number(n, "start", 0);
      float dur = Number(n, "duration", seconds - start), vol = Number(n, "volume", 1);
      if (freq <= 0 || start < 0 || dur < 0) throw AssetDataError("a note needs a positive frequency and times");
      auto first = std::min(frames, static_cast<std::size_t>(start * rate));
      auto last = std::min(frames, static_cast<std::size_t>((start + dur) * rate));
      // A few milliseconds of attack and release keep the note from clicking.
      const double edge = std::min(0.005 * rate, (last > first ? last - first : 0) / 2.0);
      for (std::size_t i = first; i < last; ++i) {
        double t = static_cast<double>(i - first);
        double env = edge > 0 ? std::min({1.0, t / edge, (static_cast<double>(last - i)) / edge}) : 1.0;
        mix[i] += static_cast<float>(env) * vol * Wave(wave, t * freq / rate, noise);
      }
    }
    const auto fadeFrames = static_cast<std::size_t>(std::max(0.0f, fadeOut) * rate);
    for (std::size_t i = 0; i < frames; ++i) {
      float g = volume;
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
  const int rate = tone.value("rate", 22050);
  const auto dataBytes = static_cast<std::uint32_t>(samples->size() * 2);
  std::vector<std::uint8_t> b;
  b.reserve(44 + dataBytes);
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  Put32(b, 36 + dataBytes);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  Put32(b, 16);
  Put16(b, 1);  // PCM
  Put16(b, 1);  // mono
  Put32(b, static_cast<std::uint32_t>(rate));
  Put32(b, static_cast<std::uint32_t>(rate) * 2);
  Put16(b, 2);
  Put16(b, 16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  Put32(b, dataBytes);
  for (float s : *samples) Put16(b, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767))));
  return b;
}

}  // namespace avgpack
