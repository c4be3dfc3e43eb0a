/*
 * Plays sounds loaded at run time, keyed by path: a load puts an AudioSource on a new child of the
 * "Sounds" object, and playing or stopping acts on that source. A path must have finished loading
 * before PlaySound can find it. Counted plays and stops both end in a timed removal, tracked per
 * path in deleteing, so a new schedule replaces the pending one. Each entry in sounds keeps its
 * loader until the entry goes.
 */
#include "src/sound/USound.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

#include "engine/audio/AudioClip.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/Log.h"

namespace avg {

void USound::LoadSoundAsync(const std::string& path, std::function<void(bool ok)> callback) {
  engine::Ref<USound> self(this);
  // The loader is only known once the call returns; the callback may come
  // inside it when the bundle is already loaded.
  auto loader = std::make_shared<AssetFileLoader*>(nullptr);
  auto arrived = std::make_shared<std::optional<bool>>();
  auto finish = [self, path, callback, loader](bool ok) {
    if (USound* sound = self.Get())
      sound->OnLoaded(path, ok, *loader, callback);
    else if (callback)
      callback(false);
  };
  *loader = KResourceModule::LoadBundleAsync(path, [arrived, loader, finish](bool ok, const ResourceObject&) {
    if (*loader)
      finish(ok);
    else
      *arrived = ok;
  });
  // Holds a value only when the callback ran before the loader was stored; finishing here gives
  // OnLoaded the real loader.
  if (*arrived) finish(**arrived);
}

void USound::OnLoaded(const std::string& path, bool ok, AssetFileLoader* loader,
                      const std::function<void(bool)>& callback) {
  // A removal still pending from an earlier stop would otherwise delete the newly loaded source
  // under the same path.
  CancelRemoval(path);
  std::shared_ptr<engine::AudioClip> clip;
  if (ok && loader) clip = loader->ResultObject().Get<engine::AudioClip>();
  engine::GameObject* parent = engine::GameObject::FindAnywhere("Sounds");
  if (!parent) Log::Plain::Error("USound: can'find sounds");
  if (!clip) Log::Plain::Error(engine::Format("USound: {0} holds no sound", path));
  if (!clip || !parent) {
    // No entry will hold this loader, so it is released here.
    if (loader) loader->Release();
    if (callback) callback(false);
    return;
  }
  if (sounds.contains(path)) Remove(path);  // a reload replaces the old source
  engine::GameObject* object = engine::GameObject::Create(path, parent);
  engine::AudioSource* source = object->AddComponent<engine::AudioSource>();
  source->SetClip(std::move(clip));
  source->SetVolume(soundVol);
  sounds[path] = Loaded{engine::Ref<engine::AudioSource>(source), loader};
  if (callback) callback(true);
}

engine::AudioSource* USound::Source(const std::string& path) const {
  auto it = sounds.find(path);
  return it == sounds.end() ? nullptr : it->second.source.Get();
}

// Returns null for a path that is not loaded. A loopTimes of 0 loops with no scheduled end, while
// 3 with a 2 second clip loops and is removed after 6 seconds.
engine::AudioSource* USound::PlaySound(const std::string& path, int loopTimes) {
  engine::AudioSource* source = Source(path);
  if (!source) return nullptr;
  source->SetVolume(soundVol);
  // Several plays loop until the removal after that many lengths ends them.
  source->SetLoop(loopTimes == 0 || loopTimes > 1);
  if (loopTimes > 0) {
    const float length = source->Clip() ? source->Clip()->Length() : 0.0f;
    ScheduleRemoval(path, static_cast<float>(loopTimes) * length, 0);
  }
  source->Play();
  return source;
}

void USound::StopSound(const std::string& path, float mostErase) {
  CancelRemoval(path);
  engine::AudioSource* source = Source(path);
  if (!source) return;
  // The fade never exceeds the time already played: with mostErase 2, a sound stopped at 0.5
  // seconds fades over 0.5, one stopped at 10 over 2. A NaN or infinite mostErase gives 0.
  const float fade = std::max(0.0f, std::min(source->Time(), std::isfinite(mostErase) ? mostErase : 0.0f));
  ScheduleRemoval(path, kStopRemoveDelay, fade);
}

void USound::SetSoundVol(float volume) {
  if (!std::isfinite(volume)) return;
  for (auto& [path, loaded] : sounds)
    if (engine::AudioSource* source = loaded.source.Get()) source->SetVolume(volume);
  soundVol = volume;
}

void USound::CancelRemoval(const std::string& path) {
  auto it = deleteing.find(path);
  if (it == deleteing.end()) return;
  StopRoutine(it->second);
  deleteing.erase(it);
}

void USound::ScheduleRemoval(const std::string& path, float delay, float fadeSeconds) {
  CancelRemoval(path);
  deleteing[path] = StartRoutine(RemoveAfter(path, delay, fadeSeconds));
}

// Waits `delay` seconds, ramping the volume to 0 over the first
// `fadeSeconds` of them, then removes the sound.
engine::Routine USound::RemoveAfter(std::string path, float delay, float fadeSeconds) {
  const engine::AudioSource* start = Source(path);
  // Taken once, before the first wait, so each frame scales the starting volume: from 0.8 with a 2
  // second fade, 0.5 seconds in gives 0.8 * 0.75 = 0.6.
  const float from = start ? start->Volume() : 0.0f;
  float waited = 0;
  while (waited < delay) {
    co_await engine::NextFrame{};
    waited += engine::Time::DeltaTime();
    if (fadeSeconds > 0)
      if (engine::AudioSource* source = Source(path))
        source->SetVolume(from * std::max(0.0f, 1.0f - waited / fadeSeconds));
  }
  deleteing.erase(path);
  Remove(path);
}

void USound::Remove(const std::string& path) {
  auto it = sounds.find(path);
  if (it == sounds.end()) return;
  // Copied out because the erase destroys the entry, while its source and loader are still needed
  // below.
  Loaded loaded = it->second;
  sounds.erase(it);
  if (engine::AudioSource* source = loaded.source.Get()) {
    source->Stop();
    engine::GameObject::Destroy(&source->Owner());
  }
  if (loaded.loader) loaded.loader->Release();
}

void USound::OnDestroy() {
  deleteing.clear();
  for (auto& [path, loaded] : sounds)
    if (loaded.loader) loaded.loader->Release();
  sounds.clear();
}

}  // namespace avg
