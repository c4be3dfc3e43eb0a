#pragma once
// The audio configuration file (our own JSON, see docs/audio.md): volume
// categories and the DSP bus settings that name the mixer's buses.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct AudioConfig {
  struct Category {
    std::string name;
    float volume = 1;
    std::string bus;  // "" or an unknown name: the first bus
    // "maxCues": at most this many cues of the category sound at once (0 or
    // absent: no limit). A cue that starts when the category is full pushes
    // out the oldest, which fades out over "crossFade" seconds (kept here in
    // whole milliseconds) while the new one fades in by its own fade-in.
    int maxCues = 0;
    int crossFadeMs = 0;
  };
  // The bounds of a category's limit and cross-fade.
  static constexpr int kMaxCategoryCues = 64;
  static constexpr int kMaxCrossFadeMs = 10 * 60 * 1000;
  struct Bus {
    std::string name;
    float volume = 1;
  };
  struct DspBusSetting {
    std::string name;
    std::vector<Bus> buses;
  };

  std::vector<Category> categories;
  std::vector<DspBusSetting> dspBusSettings;

  // nullopt (logged, naming `what`) when the text is not a configuration;
  // a malformed entry inside one is logged and skipped.
  static std::optional<AudioConfig> Parse(std::string_view json, std::string_view what);
};

}  // namespace engine
