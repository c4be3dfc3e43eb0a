#pragma once
// The audio middleware of the platform layer: the audio configuration, cue
// sheets and their banks, volume categories, DSP bus settings, the bus level
// analyser, and the mixer and device that play the cue players and sources.
//
// One AudioSystem lives at a time (the app owns it; AudioSystem::Current()
// finds it). It hooks into the running Runtime when it is made: cue sheets
// load at the start of a later frame, and in HeadlessPull mode each frame's
// end mixes exactly that frame's unscaled time worth of samples, so playback
// follows the fixed-step clock.
//
// Current() is set by the constructor and cleared by the destructor, or
// earlier by the end of the runtime the system hooked into (registered in
// AudioSystem.cpp): a system that outlives its run is no longer current and
// stays silent, so the next run's audio system takes its place.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioConfig.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/CueSheet.h"

namespace engine {

class CuePlayer;
class Runtime;

class AudioSystem {
 public:
  static constexpr int kDefaultAnalyzerIntervalMs = 50;
  static constexpr int kDefaultPeakHoldMs = 1000;

  explicit AudioSystem(AudioOutputMode mode = AudioOutputMode::HeadlessPull);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  // The live audio system, or null.
  static AudioSystem* Current() { return current_; }
  // The mode in force (Device falls back to HeadlessPull without a device).
  AudioOutputMode Mode() const { return mode_; }

  // ---- configuration
  // Reads the audio configuration file; categories it names take its volumes
  // and buses. False (logged) when the file is missing or malformed.
  bool RegisterConfig(const std::string& path);

  // ---- cue sheets
  // Adds a cue sheet under `name`, read on a later frame. A sheet of the same
  // name is removed first.
  std::shared_ptr<CueSheet> AddCueSheet(std::string_view name, std::vector<std::uint8_t> bytes);
  std::shared_ptr<CueSheet> AddCueSheetFile(std::string_view name, std::string path);
  // Removes the sheet: its bank loses its cues and every sound from it stops.
  bool RemoveCueSheet(std::string_view name);
  std::shared_ptr<CueSheet> GetCueSheet(std::string_view name) const;
  // The bank of a loaded cue sheet, or null.
  std::shared_ptr<AudioBank> GetBank(std::string_view name) const;

  // ---- categories ("BGM", "SE", "LOOPSE" and "VOICE" always exist)
  bool SetCategoryVolume(std::string_view category, float volume);
  std::optional<float> CategoryVolume(std::string_view category) const;
  // Index for the mixer, or -1 when there is no such category.
  int CategoryIndex(std::string_view category) const;
  // The configured limit of cues sounding at once in the category (0: none)
  // and the fade-out of a cue the limit pushes out.
  int CategoryMaxCues(int index) const;
  int CategoryCrossFadeMs(int index) const;

  // ---- buses
  // Takes the buses of the configuration's DSP bus setting `name`; until one
  // is attached there is a single bus "BUS0".
  bool AttachDspBusSetting(std::string_view name);
  const std::string& AttachedDspBusSetting() const { return attachedSetting_; }
  // Switches the level analyser of every bus on or off.
  void SetBusAnalyzer(bool enabled, int intervalMs = kDefaultAnalyzerIntervalMs,
                      int peakHoldMs = kDefaultPeakHoldMs);
  // Levels of a bus of the attached setting; nullopt when there is no such
  // bus or the analyser is off.
  std::optional<BusLevels> GetBusLevels(std::string_view bus) const;

  // ---- output
  // Headless: mixes `seconds` worth of samples (the remainder of a sample
  // carries to the next call). The frame hook calls it; in Device mode the
  // device pulls instead and this does nothing.
  void Advance(double seconds);
  // Mixes into `out` (interleaved stereo float): the device callback's pull.
  void Render(float* out, std::size_t frames) { mixer_->Render(out, frames); }
  AudioMixer& Mixer() { return *mixer_; }

  // ---- cue players (CuePlayer registers itself)
  void AddPlayer(CuePlayer& player);
  void RemovePlayer(CuePlayer& player);
  // Before `starting` starts a cue of category `index`: while the category
  // holds its limit of sounding cues, the oldest started one fades out over
  // the category's cross-fade. `starting`'s own earlier playback counts.
  void MakeRoomInCategory(int index, const CuePlayer& starting);
  // Start order of cue players, for the limit's "oldest".
  std::uint64_t NextStartSerial() { return ++startSerial_; }

 private:
  struct Category {
    std::string name;
    float volume = 1;
    std::string bus;
    int maxCues = 0;
    int crossFadeMs = 0;
  };
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };

  std::shared_ptr<CueSheet> Queue(std::shared_ptr<CueSheet> sheet);
  void LoadPending();
  // Logs the streams the mixer found cut short (once per cue).
  void ReportStreams();
  void ApplyCategories();
  int BusIndex(std::string_view bus) const;

  // The end-of-run reset: the current system lets go of the runtime that ended.
  static void EndOfRun(Runtime& ended);
  static const bool resetWithEachRun_;
  static inline AudioSystem* current_ = nullptr;

  std::unique_ptr<AudioMixer> mixer_;
  AudioDevice device_;
  AudioOutputMode mode_ = AudioOutputMode::HeadlessPull;
  Runtime* runtime_ = nullptr;
  int loadHook_ = 0;
  int pullHook_ = 0;

  std::unordered_map<std::string, std::shared_ptr<CueSheet>, NameHash, std::equal_to<>> sheets_;
  std::vector<std::shared_ptr<CueSheet>> pending_;

  AudioConfig config_;
  std::vector<Category> categories_;
  std::vector<std::string> busNames_;
  std::string attachedSetting_;

  std::vector<CuePlayer*> players_;
  std::uint64_t startSerial_ = 0;

  double pullRemainder_ = 0;
};

}  // namespace engine
