/*
 * Ties configuration, cue sheets, categories and buses to one mixer and to the frame hooks that
 * drive it. Added sheets wait in a queue until the hook before an update turns their bytes into
 * banks; in headless mode a second hook mixes each frame's time at the frame's end. Categories and
 * buses are kept here by name, and their positions in the vectors are the indices the mixer uses,
 * so a change to either list must be followed by ApplyCategories. Only the current system opens
 * the device or advances headless audio; one made while another is live still loads sheets.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/audio/CuePlayer.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// These take mixer indices 0 to 3 in this order. Later categories are only appended, so an index
// stays valid for the life of the system.
constexpr const char* kBuiltInCategories[] = {"BGM", "SE", "LOOPSE", "VOICE"};
constexpr const char* kDefaultBus = "BUS0";
constexpr std::size_t kScratchFrames = 2048;
// A longer frame is cut to this much audio, so a stall never mixes for ages.
constexpr double kMaxPullSeconds = 10.0;
// Files larger than this are not read as audio data.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{1} << 30;

// Opens at the end so that tellg gives the size before anything is allocated. An empty file gives
// an empty vector, not nullopt; a short read counts as a failure.
std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return std::nullopt;
  const std::streamoff size = in.tellg();
  if (size < 0 || static_cast<std::uintmax_t>(size) > kMaxFileBytes) return std::nullopt;
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  if (size > 0 && !in.read(reinterpret_cast<char*>(bytes.data()), size)) return std::nullopt;
  return bytes;
}

// Rejects NaN, infinities and negatives. There is no upper bound, so a volume above 1 passes.
bool ValidVolume(float v) { return std::isfinite(v) && v >= 0; }

}  // namespace

// Initialising this static is what registers EndOfRun.
const bool AudioSystem::resetWithEachRun_ = Runtime::AtEndOfEveryRun(&AudioSystem::EndOfRun);

void AudioSystem::EndOfRun(Runtime& ended) {
  AudioSystem* system = current_;
  // The end of a runtime the system did not hook into leaves it untouched.
  if (!system || system->runtime_ != &ended) return;
  // Its hooks went with the runtime; without one it can neither load nor mix.
  system->runtime_ = nullptr;
  // With runtime_ null and the ids zeroed, the destructor will not try to remove hooks from a
  // runtime that has ended.
  system->loadHook_ = system->pullHook_ = 0;
  system->device_.Close();
  current_ = nullptr;
}

AudioSystem::AudioSystem(AudioOutputMode mode) : mixer_(std::make_unique<AudioMixer>()) {
  if (current_) {
    Log::Error("AudioSystem: another audio system is live; this one stays silent");
  } else {
    current_ = this;
    mode_ = device_.Open(mode, *mixer_);
  }
  // Runs for a silent system too, so category lookups work on it as on the live one.
  for (const char* name : kBuiltInCategories) categories_.push_back(Category{name, 1.0f, ""});
  busNames_ = {kDefaultBus};
  ApplyCategories();

  runtime_ = Runtime::Current();
  if (!runtime_) {
    Log::Warning("AudioSystem: no runtime; cue sheets will not load and headless audio will not advance");
    return;
  }
  loadHook_ = runtime_->AddFrameHook(FramePhase::BeforeUpdate, [this] { LoadPending(); });
  // A system that is not current keeps the default HeadlessPull mode, so the mode alone would not
  // keep it from pulling.
  if (mode_ == AudioOutputMode::HeadlessPull && current_ == this)
    pullHook_ = runtime_->AddFrameHook(FramePhase::EndOfFrame, [this] {
      if (Runtime* rt = Runtime::Current()) Advance(rt->UnscaledDeltaTime());
    });
}

AudioSystem::~AudioSystem() {
  // Hooks are removed only while their runtime is still the current one; otherwise the stored
  // pointer is not followed.
  if (runtime_ && Runtime::Current() == runtime_) {
    if (loadHook_) runtime_->RemoveFrameHook(loadHook_);
    if (pullHook_) runtime_->RemoveFrameHook(pullHook_);
  }
  // The device was opened on *mixer_, so it is closed before the mixer is destroyed.
  device_.Close();
  // Callers may hold these sheets beyond the system's life; clearing loading_ keeps them from
  // appearing to load forever.
  for (auto& [name, sheet] : sheets_) {
    sheet->loading_ = false;
    sheet->bytes_.clear();
  }
  if (current_ == this) current_ = nullptr;
}

// ---- configuration

bool AudioSystem::RegisterConfig(const std::string& path) {
  auto bytes = ReadFile(path);
  if (!bytes) {
    Log::Error(Format("Audio configuration {0}: cannot be read", path));
    return false;
  }
  auto config = AudioConfig::Parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                                   path);
  // Nothing has been changed yet, so a file that does not parse leaves the previous configuration
  // in force.
  if (!config) return false;
  config_ = std::move(*config);
  for (const AudioConfig::Category& c : config_.categories) {
    // A known category is updated in place, which keeps its index. Categories the new file does
    // not name keep their earlier settings.
    auto it = std::find_if(categories_.begin(), categories_.end(), [&](const Category& k) { return k.name == c.name; });
    if (it != categories_.end()) {
      it->volume = c.volume;
      it->bus = c.bus;
      it->maxCues = c.maxCues;
      it->crossFadeMs = c.crossFadeMs;
    } else if (categories_.size() < static_cast<std::size_t>(AudioMixer::kMaxCategories)) {
      categories_.push_back(Category{c.name, c.volume, c.bus, c.maxCues, c.crossFadeMs});
    } else {
      Log::Error(Format("Audio configuration {0}: too many categories, \"{1}\" skipped", path, c.name));
    }
  }
  // A setting attached before keeps its place if the new file still has it.
  const std::string attached = attachedSetting_;
  // Cleared first so that, if the setting is gone from the new file, the system reports none
  // attached and stays on the single default bus.
  attachedSetting_.clear();
  busNames_ = {kDefaultBus};
  mixer_->SetBuses(1, nullptr);
  if (!attached.empty()) {
    const bool kept = std::any_of(config_.dspBusSettings.begin(), config_.dspBusSettings.end(),
                                  [&](const AudioConfig::DspBusSetting& s) { return s.name == attached; });
    if (kept)
      AttachDspBusSetting(attached);
    else
      Log::Warning(Format("Audio configuration {0}: no DSP bus setting \"{1}\"; back to one bus", path, attached));
  }
  // Needed even when no setting was reattached: the mixer has yet to receive the new volumes, and
  // bus names must be resolved against the reset list.
  ApplyCategories();
  Log::Debug(Format("Audio configuration {0}: {1} categories, {2} DSP bus settings", path, config_.categories.size(),
                    config_.dspBusSettings.size()));
  return true;
}

void AudioSystem::ApplyCategories() {
  // A bus name missing from the current list gives -1, which the clamp turns into the first bus.
  for (std::size_t i = 0; i < categories_.size(); ++i)
    mixer_->SetCategory(static_cast<int>(i), categories_[i].volume, std::max(0, BusIndex(categories_[i].bus)));
}

// ---- cue sheets

std::shared_ptr<CueSheet> AudioSystem::AddCueSheet(std::string_view name, std::vector<std::uint8_t> bytes) {
  auto sheet = std::make_shared<CueSheet>();
  sheet->name_ = std::string(name);
  sheet->bytes_ = std::move(bytes);
  return Queue(std::move(sheet));
}

std::shared_ptr<CueSheet> AudioSystem::AddCueSheetFile(std::string_view name, std::string path) {
  auto sheet = std::make_shared<CueSheet>();
  sheet->name_ = std::string(name);
  sheet->path_ = std::move(path);
  return Queue(std::move(sheet));
}

std::shared_ptr<CueSheet> AudioSystem::Queue(std::shared_ptr<CueSheet> sheet) {
  // A replaced sheet may still sit in pending_; removal clears its loading_, and LoadPending then
  // skips it.
  if (sheets_.contains(sheet->name_)) RemoveCueSheet(sheet->name_);
  sheets_.emplace(sheet->name_, sheet);
  pending_.push_back(sheet);
  return sheet;
}

void AudioSystem::ReportStreams() {
  // Takes the notices out of the mixer first, so the logging happens on the game thread and
  // outside the mixer's lock.
  for (const auto& stream : mixer_->TakeCutShort()) stream->ReportCutShort();
}

void AudioSystem::LoadPending() {
  ReportStreams();
  if (pending_.empty()) return;
  std::vector<std::shared_ptr<CueSheet>> batch;
  // Swapping empties the queue before any loading, so a sheet queued during the loop waits for the
  // next call.
  batch.swap(pending_);
  for (auto& sheet : batch) {
    if (!sheet->loading_) continue;  // removed meanwhile
    std::optional<std::vector<std::uint8_t>> bytes = std::move(sheet->bytes_);
    sheet->bytes_ = {};
    if (!sheet->path_.empty()) {
      bytes = ReadFile(sheet->path_);
      if (!bytes) Log::Error(Format("Cue sheet {0}: cannot read {1}", sheet->name_, sheet->path_));
    }
    if (bytes) sheet->bank_ = AudioBank::Load(sheet->name_, std::move(*bytes));
    // Cleared on failure as well: a sheet whose file could not be read ends with loading_ false
    // and no bank.
    sheet->loading_ = false;
  }
}

bool AudioSystem::RemoveCueSheet(std::string_view name) {
  auto it = sheets_.find(name);
  if (it == sheets_.end()) {
    Log::Warning(Format("Cue sheet {0}: not added, nothing to remove", name));
    return false;
  }
  // This copy keeps the sheet alive after the erase drops the map's reference.
  std::shared_ptr<CueSheet> sheet = it->second;
  sheets_.erase(it);
  sheet->loading_ = false;
  sheet->bytes_.clear();
  if (sheet->bank_) {
    // Voices are matched by the bank's address, so they must be stopped before the pointer is
    // reset.
    mixer_->StopTag(sheet->bank_.get());
    sheet->bank_->MarkRemoved();
    sheet->bank_.reset();
  }
  return true;
}

std::shared_ptr<CueSheet> AudioSystem::GetCueSheet(std::string_view name) const {
  auto it = sheets_.find(name);
  return it == sheets_.end() ? nullptr : it->second;
}

std::shared_ptr<AudioBank> AudioSystem::GetBank(std::string_view name) const {
  auto it = sheets_.find(name);
  return it == sheets_.end() ? nullptr : it->second->bank_;
}

// ---- categories

int AudioSystem::CategoryIndex(std::string_view category) const {
  for (std::size_t i = 0; i < categories_.size(); ++i)
    if (categories_[i].name == category) return static_cast<int>(i);
  return -1;
}

int AudioSystem::CategoryMaxCues(int index) const {
  // An index of -1, as CategoryIndex gives for an unknown name, yields 0, which MakeRoomInCategory
  // takes as no limit.
  return index >= 0 && index < static_cast<int>(categories_.size()) ? categories_[index].maxCues : 0;
}

int AudioSystem::CategoryCrossFadeMs(int index) const {
  return index >= 0 && index < static_cast<int>(categories_.size()) ? categories_[index].crossFadeMs : 0;
}

// ---- cue players

void AudioSystem::AddPlayer(CuePlayer& player) { players_.push_back(&player); }

void AudioSystem::RemovePlayer(CuePlayer& player) { std::erase(players_, &player); }

void AudioSystem::MakeRoomInCategory(int index, const CuePlayer& starting) {
  const int limit = CategoryMaxCues(index);
  if (limit <= 0) return;
  // The cues of the category that still sound and are not already on their
  // way out; the new cue takes one place.
  std::vector<CuePlayer*> sounding;
  for (CuePlayer* p : players_)
    if (p->SoundingCategory() == index && p->IsSoundingUnfaded()) sounding.push_back(p);
  // Besides skipping needless work, this keeps the unsigned subtraction below from wrapping.
  if (static_cast<int>(sounding.size()) < limit) return;
  std::sort(sounding.begin(), sounding.end(),
            [](const CuePlayer* a, const CuePlayer* b) { return a->StartSerial() < b->StartSerial(); });
  const int fadeMs = CategoryCrossFadeMs(index);
  // The extra one is the place for the new cue. With a limit of 3 and 4 sounding, 4 - 3 + 1 = 2
  // fade out, leaving 2 and the newcomer.
  const std::size_t excess = sounding.size() - static_cast<std::size_t>(limit) + 1;
  for (std::size_t i = 0; i < excess; ++i) {
    Log::Debug(Format("Audio: category \"{0}\" holds {1} cue(s); \"{2}\" fades out over {3} ms for \"{4}\"",
                      categories_[index].name, limit, sounding[i]->CueName(), fadeMs, starting.CueName()));
    sounding[i]->FadeOutForLimit(fadeMs);
  }
}

bool AudioSystem::SetCategoryVolume(std::string_view category, float volume) {
  const int index = CategoryIndex(category);
  if (index < 0 || !ValidVolume(volume)) {
    Log::Warning(Format("Audio: category \"{0}\" volume {1} not set", category, volume));
    return false;
  }
  // The copy kept here is what ApplyCategories sends again after a bus change, so setting only the
  // mixer would lose the volume then.
  categories_[index].volume = volume;
  mixer_->SetCategoryVolume(index, volume);
  return true;
}

std::optional<float> AudioSystem::CategoryVolume(std::string_view category) const {
  const int index = CategoryIndex(category);
  if (index < 0) return std::nullopt;
  return categories_[index].volume;
}

// ---- buses

int AudioSystem::BusIndex(std::string_view bus) const {
  for (std::size_t i = 0; i < busNames_.size(); ++i)
    if (busNames_[i] == bus) return static_cast<int>(i);
  return -1;
}

bool AudioSystem::AttachDspBusSetting(std::string_view name) {
  auto it = std::find_if(config_.dspBusSettings.begin(), config_.dspBusSettings.end(),
                         [&](const AudioConfig::DspBusSetting& s) { return s.name == name; });
  if (it == config_.dspBusSettings.end()) {
    Log::Error(Format("Audio: no DSP bus setting \"{0}\" in the configuration", name));
    return false;
  }
  const std::size_t count = std::min<std::size_t>(it->buses.size(), AudioMixer::kMaxBuses);
  if (count < it->buses.size())
    Log::Warning(Format("Audio: DSP bus setting \"{0}\" has more than {1} buses; the rest are dropped", name,
                        AudioMixer::kMaxBuses));
  // Names and volumes are filled in the same order, so position i in busNames_ is bus i in the
  // mixer.
  busNames_.clear();
  float volumes[AudioMixer::kMaxBuses] = {};
  for (std::size_t i = 0; i < count; ++i) {
    busNames_.push_back(it->buses[i].name);
    volumes[i] = it->buses[i].volume;
  }
  mixer_->SetBuses(static_cast<int>(count), volumes);
  attachedSetting_ = std::string(name);
  // The same bus name may now have another index, so each category's route is resolved again.
  ApplyCategories();
  return true;
}

void AudioSystem::SetBusAnalyzer(bool enabled, int intervalMs, int peakHoldMs) {
  mixer_->SetAnalyzer(enabled, intervalMs, peakHoldMs);
}

std::optional<BusLevels> AudioSystem::GetBusLevels(std::string_view bus) const {
  const int index = BusIndex(bus);
  if (index < 0) return std::nullopt;
  return mixer_->Levels(index);
}

// ---- output

void AudioSystem::Advance(double seconds) {
  if (mode_ != AudioOutputMode::HeadlessPull || current_ != this) return;
  // Written as a negation so that NaN is rejected along with zero and negative times.
  if (!(seconds > 0)) return;
  // Carrying the fraction stops rounding from drifting over many frames: if this comes to 735.6,
  // 735 frames are mixed and 0.6 is added to the next call. Time beyond the cap is dropped, not
  // carried.
  const double wanted = std::min(seconds, kMaxPullSeconds) * kAudioSampleRate + pullRemainder_;
  auto frames = static_cast<std::size_t>(std::floor(wanted));
  pullRemainder_ = wanted - static_cast<double>(frames);
  while (frames > 0) {
    // Splits long pulls, so 5000 frames go as 2048, 2048 and 904. The mixer's lock is released
    // between the calls.
    const std::size_t n = std::min(frames, kScratchFrames);
    mixer_->Render(nullptr, n);
    frames -= n;
  }
  // Logs streams cut short by this pull at once instead of at the next frame's load hook.
  ReportStreams();
}

}  // namespace engine
