#pragma once
// Bundles loaded strictly one after another before a story plays: entries
// are collected, OpenLoading and StartLoading begin a run, the per-frame tick
// requests the bundle of the current entry and moves on the frame it reports
// completion; after the last one the story process is entered. UnloadLoader
// later gives back every bundle the run loaded except the resident ones.
//
// The story-start flow does not use it yet: with no entries and no run its
// tick returns at once.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "src/assets/preload/ABLoadingInfo.h"
#include "src/assets/tables/ENUM_RESTYPE.h"

namespace avg {

class AssetBundleLoader;
class AssetFileLoader;

class ABLoadingSystem {
 public:
  // Adds an entry unless one with the same type and the same path (exact,
  // case-sensitive) is already listed.
  void AddLoadingInfo(std::string_view path, ENUM_RESTYPE resType);
  // The bundle facade hands over every picture, atlas, character and effect
  // loader; the system keeps none of them.
  void AddFileLoader(AssetFileLoader*) {}
  // The bundle loaders the run has started, in entry order (a loader the
  // pools have since disposed reads empty).
  const std::vector<engine::Ref<AssetBundleLoader>>& GetABLoaderList() const { return m_LoaderList; }
  const std::vector<ABLoadingInfo>& LoadingList() const { return m_LoadingABList; }

  // Back to the first entry, not running.
  void OpenLoading();
  // Starts the run; with no entries the story process is entered at once.
  void StartLoading();
  // The per-frame tick: at most one entry completes per frame.
  void UpdateLoading();
  // Enters the story process.
  void LoadingComplete();
  // Gives back the run's loaders except those of resident bundles, empties
  // the lists and drops the story's voice banks.
  void UnloadLoader();

  bool IsStart() const { return start; }
  int Index() const { return index; }

  // Drops the story's voice banks; the sound front end sits above this
  // folder, so the wiring fills it.
  std::function<void()> UnloadScriptVoice;

 private:
  bool start = false;
  std::vector<ABLoadingInfo> m_LoadingABList;
  int index = 0;
  std::vector<engine::Ref<AssetFileLoader>> m_FileLoaderList;
  std::vector<engine::Ref<AssetBundleLoader>> m_LoaderList;
};

}  // namespace avg
