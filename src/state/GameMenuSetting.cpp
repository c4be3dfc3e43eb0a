#include "src/state/GameMenuSetting.h"

#include "src/frame/Log.h"

namespace avg {

float GameMenuSetting::GetVolume(ENUM_VOICESETTING_ITEM item) const {
  auto it = VolDic.find(item);
  if (it != VolDic.end()) return it->second;
  if (m_reportedMissing.insert(item).second)
    Log::Error("Volume item {0} is missing from the settings; using 1", static_cast<int>(item));
  return 1.0f;
}

}  // namespace avg
