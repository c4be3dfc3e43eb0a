#include "src/assets/preload/ABLoadingSystem.h"

#include <algorithm>
#include <string>

#include "src/assets/GameSystemDefine.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/core/AppEngine.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/IProcessManager.h"
#include "src/core/Log.h"

namespace avg {
namespace {

// The bundle name of a loader: its url without the dot and the configured
// bundle extension.
std::string_view BundleNameOf(std::string_view url) {
  const std::string suffix = "." + AppEngine::GetConfig(CorvexDefaultConfigs::AssetBundleExt).value_or("");
  if (url.size() >= suffix.size() && url.substr(url.size() - suffix.size()) == suffix)
    url.remove_suffix(suffix.size());
  return url;
}

bool IsResident(std::string_view name) {
  const auto& resident = GameSystemDefine::PreLoadAssetBundle;
  return std::find(resident.begin(), resident.end(), name) != resident.end();
}

}  // namespace

void ABLoadingSystem::AddLoadingInfo(std::string_view path, ENUM_RESTYPE resType) {
  for (const ABLoadingInfo& info : m_LoadingABList)
    if (info.ABType == resType && info.Path == path) return;
  m_LoadingABList.push_back(ABLoadingInfo{resType, std::string(path)});
}

void ABLoadingSystem::OpenLoading() {
  index = 0;
  start = false;
}

void ABLoadingSystem::StartLoading() {
  if (m_LoadingABList.empty()) {
    LoadingComplete();
    return;
  }
  start = true;
}

void ABLoadingSystem::UpdateLoading() {
  if (!start) return;
  const int entries = static_cast<int>(m_LoadingABList.size());
  if (index < 0 || index >= entries) {
    // Entries were taken away under a running run: nothing is left to wait for.
    start = false;
    return;
  }
  AssetBundleLoader* loader = nullptr;
  if (index < static_cast<int>(m_LoaderList.size())) {
    loader = m_LoaderList[index].Get();
  } else {
    const ABLoadingInfo& info = m_LoadingABList[index];
    loader = BundleResourceFunc::LoadAssetBundle(info.ABType, info.Path, nullptr);
    m_LoaderList.emplace_back(loader);
  }
  // An entry no loader can serve (a scene, say) holds the run where it is.
  if (!loader || !loader->IsCompleted()) return;
  ++index;
  if (index == entries) {
    LoadingComplete();
    start = false;
  }
}

void ABLoadingSystem::LoadingComplete() {
  IProcessManager* processes = GameFrameEntry::FindModule<IProcessManager>();
  if (!processes) {
    Log::Error("[ABLoadingSystem] No process manager: the story cannot start after its bundles loaded");
    return;
  }
  processes->ChangeProcess(static_cast<int>(ENUM_PROCESSTYPE::DramaWorld));
}

void ABLoadingSystem::UnloadLoader() {
  // Taken out first: a release may collect at once and reach back here.
  std::vector<engine::Ref<AssetFileLoader>> files = std::move(m_FileLoaderList);
  m_FileLoaderList.clear();
  for (const engine::Ref<AssetFileLoader>& ref : files)
    if (AssetFileLoader* loader = ref.Get()) loader->Release();
  std::vector<engine::Ref<AssetBundleLoader>> bundles = std::move(m_LoaderList);
  m_LoaderList.clear();
  for (const engine::Ref<AssetBundleLoader>& ref : bundles) {
    AssetBundleLoader* loader = ref.Get();
    if (loader && !IsResident(BundleNameOf(loader->Url()))) loader->Release();
  }
  m_LoadingABList.clear();
  if (UnloadScriptVoice) UnloadScriptVoice();
}

}  // namespace avg
