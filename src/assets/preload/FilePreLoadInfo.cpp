#include "src/assets/preload/FilePreLoadInfo.h"

#include "src/assets/preload/PreloadBundleSource.h"

namespace avg {

void FilePreLoadInfo::Do() {
  // Running first: a load that completes inside the call still leaves the
  // step Complete.
  state = ENUM_PRELOAD_STATE::Running;
  if (m_resType != ENUM_RESTYPE::bytefile) return;
  PreloadBundleSource::LoadByteFile(m_abName,
                                    [this, alive = m_alive](bool ok, const ResourceObject& loaded) {
                                      if (*alive) _LoadFileComplete(ok, loaded);
                                    });
}

void FilePreLoadInfo::_LoadFileComplete(bool ok, const ResourceObject& loaded) {
  state = ENUM_PRELOAD_STATE::Complete;
  if (m_handle) m_handle(ok, loaded);
}

}  // namespace avg
