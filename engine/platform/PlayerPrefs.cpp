#include "engine/platform/PlayerPrefs.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

std::unique_ptr<PreferenceStore>& Shared() {
  // A store still open at exit saves from its destructor and may log: touch
  // the log first so it is built before, and so torn down after, the store.
  static const bool logReady = (Log::ConsoleLevel(), true);
  (void)logReady;
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

}  // namespace

void PlayerPrefs::Open(const std::string& path) {
  Close();
  Shared() = std::make_unique<PreferenceStore>(
      path.empty() ? File::Join(Paths::PersistentDataPath(), kFileName) : path);
}

void PlayerPrefs::Close() { Shared().reset(); }  // the store saves in its destructor

PreferenceStore& PlayerPrefs::Store() {
  if (!Shared()) Open();
  return *Shared();
}

void PlayerPrefs::SaveIfDirty() {
  if (Shared() && Shared()->Dirty()) Shared()->SaveIfDue();
}

}  // namespace engine
