/*
 * Turns JSON text into lists of categories and DSP bus settings, in file order. A root that is not
 * an object, or a section that is not an array, fails the whole parse, while a bad entry is logged
 * and dropped. The field readers keep absent apart from malformed: the first gets a default, the
 * second rejects its entry.
 */
#include "engine/audio/AudioConfig.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// A volume field: a non-negative number, 1 when absent, nullopt when malformed.
std::optional<float> ReadVolume(const json& entry) {
  auto it = entry.find("volume");
  if (it == entry.end()) return 1.0f;
  if (!it->is_number()) return std::nullopt;
  double v = it->get<double>();
  // The negated test also refuses NaN, which fails every comparison; 16 itself passes.
  if (!(v >= 0) || v > 16) return std::nullopt;
  return static_cast<float>(v);
}

// An optional whole-number field within [0, max]: `fallback` when absent,
// nullopt when malformed.
std::optional<int> ReadCount(const json& entry, const char* key, int max, int fallback) {
  auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  // A whole number written as 4.0 is parsed as floating point, so it is refused here.
  if (!it->is_number_integer()) return std::nullopt;
  // Kept wide until the range is checked, so a huge value cannot wrap into range when narrowed to
  // int.
  const long long v = it->get<long long>();
  if (v < 0 || v > max) return std::nullopt;
  return static_cast<int>(v);
}

// An optional time in seconds within [0, maxMs / 1000], as whole
// milliseconds: 0 when absent, nullopt when malformed.
std::optional<int> ReadSecondsAsMs(const json& entry, const char* key, int maxMs) {
  auto it = entry.find(key);
  if (it == entry.end()) return 0;
  if (!it->is_number()) return std::nullopt;
  const double ms = it->get<double>() * 1000.0;
  // The range is checked before rounding: 0.0004 s is 0.4 ms, passes and becomes 0.
  if (!(ms >= 0) || ms > maxMs) return std::nullopt;
  return static_cast<int>(std::lround(ms));
}

bool HasName(const json& entry) {
  auto it = entry.find("name");
  return it != entry.end() && it->is_string() && !it->get_ref<const std::string&>().empty();
}

}  // namespace

std::optional<AudioConfig> AudioConfig::Parse(std::string_view text, std::string_view what) {
  // With exceptions turned off, a syntax error comes back as a discarded value.
  json root = json::parse(text.begin(), text.end(), nullptr, false);
  if (root.is_discarded() || !root.is_object()) {
    Log::Error(Format("Audio configuration {0}: not a JSON object", what));
    return std::nullopt;
  }
  AudioConfig config;
  if (auto cats = root.find("categories"); cats != root.end()) {
    if (!cats->is_array()) {
      Log::Error(Format("Audio configuration {0}: \"categories\" is not an array", what));
      return std::nullopt;
    }
    for (const json& c : *cats) {
      std::optional<float> volume = c.is_object() ? ReadVolume(c) : std::nullopt;
      auto bus = c.is_object() ? c.find("bus") : c.end();
      std::optional<int> maxCues = c.is_object() ? ReadCount(c, "maxCues", kMaxCategoryCues, 0) : std::nullopt;
      std::optional<int> crossFade = c.is_object() ? ReadSecondsAsMs(c, "crossFade", kMaxCrossFadeMs) : std::nullopt;
      // One bad field drops the whole category, so a malformed maxCues never turns into 0, which
      // would mean no limit.
      if (!c.is_object() || !HasName(c) || !volume || (bus != c.end() && !bus->is_string()) || !maxCues ||
          !crossFade) {
        Log::Error(Format("Audio configuration {0}: skipped a malformed category", what));
        continue;
      }
      config.categories.push_back(Category{c["name"].get<std::string>(), *volume,
                                           bus != c.end() ? bus->get<std::string>() : "", *maxCues, *crossFade});
    }
  }
  if (auto settings = root.find("dspBusSettings"); settings != root.end()) {
    if (!settings->is_array()) {
      Log::Error(Format("Audio configuration {0}: \"dspBusSettings\" is not an array", what));
      return std::nullopt;
    }
    for (const json& s : *settings) {
      auto buses = s.is_object() ? s.find("buses") : s.end();
      // An empty bus list counts as malformed, so a stored setting has at least one bus.
      if (!s.is_object() || !HasName(s) || buses == s.end() || !buses->is_array() || buses->empty()) {
        Log::Error(Format("Audio configuration {0}: skipped a malformed DSP bus setting", what));
        continue;
      }
      DspBusSetting setting{s["name"].get<std::string>(), {}};
      for (const json& b : *buses) {
        std::optional<float> volume = b.is_object() ? ReadVolume(b) : std::nullopt;
        if (!b.is_object() || !HasName(b) || !volume) {
          Log::Error(Format("Audio configuration {0}: skipped a malformed bus in {1}", what, setting.name));
          continue;
        }
        setting.buses.push_back(Bus{b["name"].get<std::string>(), *volume});
      }
      // Bad buses are dropped singly: three with one bad keep two, and if the bad one led, the
      // second becomes the first. With none left, the setting goes too.
      if (!setting.buses.empty()) config.dspBusSettings.push_back(std::move(setting));
    }
  }
  // Both sections are optional, so {} gives an empty configuration, not nullopt.
  return config;
}

}  // namespace engine
