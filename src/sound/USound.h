#pragma once
// Sounds played through the engine's own audio sources instead of the cue
// players: each loaded sound gets a scene object named by its path under
// the scene object "Sounds", holding one audio source with the clip. A sound
// played a number of times removes itself after that many lengths; a stop
// fades it out and removes it shortly after. Every source plays at SoundVol.
//
// A load reports its result once the source exists (true) or could not be
// made (false: the bundle did not load, held no sound, or "Sounds" is
// missing), so a caller may play from the callback. One removal at most is
// pending per path: a later one, a new load or a stop ends the earlier one,
// so a removal that was due for an old sound never takes a newer one away.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace avg {

class AssetFileLoader;

class USound : public engine::Component {
 public:
  // How long a stopped sound lingers before its object goes.
  static constexpr float kStopRemoveDelay = 0.3f;

  // Loads the bundle at `path` (asynchronously) and makes its source.
  void LoadSoundAsync(const std::string& path, std::function<void(bool ok)> callback);
  // Plays the loaded sound at SoundVol: endlessly for 0, else `loopTimes`
  // times and then removed (a negative count plays once and stays). Null
  // when nothing is loaded under `path`.
  engine::AudioSource* PlaySound(const std::string& path, int loopTimes);
  // Fades the sound out over the shorter of its play position and
  // `mostErase` seconds and removes it kStopRemoveDelay seconds later.
  void StopSound(const std::string& path, float mostErase);

  float SoundVol() const { return soundVol; }
  // Sets every loaded source's volume, then the volume of later plays.
  void SetSoundVol(float volume);
  void SetVol(float volume) { SetSoundVol(volume); }

  // The source loaded under `path`, or null.
  engine::AudioSource* Source(const std::string& path) const;
  bool HasPendingRemoval(const std::string& path) const { return deleteing.contains(path); }

  void OnDestroy() override;

 private:
  struct Loaded {
    engine::Ref<engine::AudioSource> source;
    AssetFileLoader* loader = nullptr;  // one reference, given back on removal
  };

  void OnLoaded(const std::string& path, bool ok, AssetFileLoader* loader, const std::function<void(bool)>& callback);
  // Ends the removal pending for `path`, if any.
  void CancelRemoval(const std::string& path);
  void ScheduleRemoval(const std::string& path, float delay, float fadeSeconds);
  engine::Routine RemoveAfter(std::string path, float delay, float fadeSeconds);
  // Stops the source, destroys its object, gives the loader back.
  void Remove(const std::string& path);

  float soundVol = 1;
  std::map<std::string, Loaded> sounds;
  std::map<std::string, engine::RoutineHandle> deleteing;
};

}  // namespace avg
