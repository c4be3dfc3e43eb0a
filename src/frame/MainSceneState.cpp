#include "src/frame/MainSceneState.h"
#include "src/stage/objects/OlderDriverHooks.h"

#include "engine/tween/TweenManager.h"

#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/loaders/KAssetBundleParser.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/assets/loaders/KWWWLoader.h"
#include "src/assets/loaders/SettingModule.h"
#include "src/assets/locale/I18NModule.h"
#include "src/assets/preload/PreloadBundleSource.h"
#include "src/core/ConsoleDebug.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/core/KHook.h"
#include "src/core/Log.h"
#include "src/core/LuaModule.h"
#include "src/sound/SoundManager.h"
#include "src/state/Setting.h"
#include "src/ui/XUIModule.h"
#include "src/ui/windows/UIModule.h"

namespace avg {

void MainSceneState::Awake() {
  if (s_current) Log::Error("A second main scene state; the first one's state is taken over");
  s_current = this;
  LuaModule::Open();
}

void MainSceneState::OnDestroy() {
  if (s_current != this) return;  // a copy never owned anything
  s_current = nullptr;
  // Modules first: their disposal may still give loaders back or call Lua.
  GameFrameEntry::OnDispose();
  GameRegistry::Clear();
  // The scene's tweens (fades, shakes) would only be dropped when the next
  // one steps; they end with the objects they moved.
  engine::TweenManager::KillAll();
  // The windows before the Lua state their scripts live in.
  UIModule::Reset();
  LuaModule::Close();
  I18NModule::Clear();
  SettingModule::Reset();
  XUIModule::Reset();
  // The loaders: records that point at them, then every loader, then their
  // host (which ends the routines still loading), then what they read.
  BundleResourceFunc::Reset();
  AssetBundleLoader::ResetManifest();
  AbstractResourceLoader::ResetPools();
  KResourceModule::Reset();
  KWWWLoader::ResetQueue();
  KAssetBundleParser::ResetSettings();
  PreloadBundleSource::Reset();
  ConsoleDebug::Clear();
  KHook::Clear();
  Setting::Reset();
  ResetOlderDriver();
  SoundManager::voiceDuringTime = 0;
}

}  // namespace avg
