#pragma once
// A preload step that makes sure one asset bundle is loaded. A bundle the
// facade already holds completes the step at once; otherwise the step runs
// until the bundle load reports back, whatever its outcome.
#include <functional>
#include <string>

#include "src/assets/tables/ENUM_RESTYPE.h"
#include "src/assets/preload/PreLoadInfoBase.h"

namespace avg {

class AssetBundlePreLoadInfo : public PreLoadInfoBase {
 public:
  AssetBundlePreLoadInfo(ENUM_RESTYPE resType, std::string abName, std::function<void()> loadHandle = nullptr)
      : m_resType(resType), m_abName(std::move(abName)), m_LoadHandle(std::move(loadHandle)) {}

  void Do() override;

  ENUM_RESTYPE ResType() const { return m_resType; }
  const std::string& AbName() const { return m_abName; }

 private:
  void _loadAssetBundleComplete(bool ok);

  ENUM_RESTYPE m_resType;
  std::string m_abName;
  std::function<void()> m_LoadHandle;
};

}  // namespace avg
