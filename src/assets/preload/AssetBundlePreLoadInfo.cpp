/*
 * Do asks PreloadBundleSource first and loads only a bundle not yet held; m_LoadHandle is called
 * only after such a load.
 */
#include "src/assets/preload/AssetBundlePreLoadInfo.h"

#include "src/assets/preload/PreloadBundleSource.h"

namespace avg {

void AssetBundlePreLoadInfo::Do() {
  if (PreloadBundleSource::IsHasABLoader(m_resType, m_abName)) {
    state = ENUM_PRELOAD_STATE::Complete;
    return;
  }
  // Set before the call: a load finishing inside it would otherwise have its Complete overwritten.
  state = ENUM_PRELOAD_STATE::Running;
  PreloadBundleSource::LoadAssetBundle(m_resType, m_abName, [this, alive = m_alive](bool ok) {
    if (*alive) _loadAssetBundleComplete(ok);
  });
}

void AssetBundlePreLoadInfo::_loadAssetBundleComplete(bool) {
  state = ENUM_PRELOAD_STATE::Complete;
  if (m_LoadHandle) m_LoadHandle();
}

}  // namespace avg
