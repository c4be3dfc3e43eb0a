#pragma once
// The application configuration: the built-in INI defaults with the custom
// "AppConfigs" text laid over them (a custom value wins per section and key;
// everything else from either side stays).
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/Ini.h"

namespace avg {

// Keys of the "Corvex" section that have a short form; the name is the key.
enum class CorvexDefaultConfigs { AssetBundleExt = 0, ProductRelPath = 1, AssetBundleBuildRelPath = 2, StreamingBundlesFolderName = 3 };

std::string_view CorvexDefaultConfigsName(CorvexDefaultConfigs cfg);

class EngineConfigs {
 public:
  static const std::string_view DefaultEngineConfigs;

  // Empty or blank custom text is ignored.
  explicit EngineConfigs(std::string_view customConfigs);

  // None for a missing section or key; with throwError a missing one throws
  // "Not found section from ini config: {section}" or
  // "Not found section:`{0}`, key:`{1}` config".
  std::optional<std::string> GetConfig(std::string_view section, std::string_view key, bool throwError) const;

 private:
  engine::IniFile _iniData;
};

}  // namespace avg
