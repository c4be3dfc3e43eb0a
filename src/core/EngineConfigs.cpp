/*
 * Builds the configuration by parsing the built-in text and writing the custom entries over it one
 * at a time, so lookups afterwards search a single merged INI. The merge happens only in the
 * constructor. GetConfig then reads the result and reports a missing entry either as an empty
 * optional or as an exception, as the caller chooses.
 */
#include "src/core/EngineConfigs.h"

#include <stdexcept>

#include "engine/core/Format.h"

namespace avg {

// The trailing tabs are not part of the values: the reader trims them.
const std::string_view EngineConfigs::DefaultEngineConfigs =
    "[Corvex]\n"
    "ProductRelPath = Product\t\t\n"
    "AssetBundleBuildRelPath = Product/Bundles\t\t\n"
    "StreamingBundlesFolderName = Bundles\t\t\n"
    "AssetBundleExt = .bytes\t\t\n"
    "IsLoadAssetBundle = 1\t\t\n"
    "IsEditorLoadAsset = 0\t\t\n"
    "\n"
    "[Corvex.Setting]\n"
    "SettingSourcePath = Product/SettingSource\t\t\n"
    "SettingCompiledPath = Product/Setting\t\t\n"
    "SettingResourcesPath = Setting\t\t\n"
    "SettingCodeIgnorePattern = (I18N/.*)|(StringsTable.*)\t\t\n"
    "\n"
    "[Corvex.UI]\n"
    "UIModuleBridge = Corvex.UI.VyrnBridge\t\t\n";

std::string_view CorvexDefaultConfigsName(CorvexDefaultConfigs cfg) {
  switch (cfg) {
    case CorvexDefaultConfigs::AssetBundleExt: return "AssetBundleExt";
    case CorvexDefaultConfigs::ProductRelPath: return "ProductRelPath";
    case CorvexDefaultConfigs::AssetBundleBuildRelPath: return "AssetBundleBuildRelPath";
    case CorvexDefaultConfigs::StreamingBundlesFolderName: return "StreamingBundlesFolderName";
  }
  return "";
}

namespace {

bool IsBlank(std::string_view text) {
  return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

}  // namespace

EngineConfigs::EngineConfigs(std::string_view customConfigs)
    : _iniData(engine::IniFile::Parse(DefaultEngineConfigs, "DefaultEngineConfigs")) {
  if (IsBlank(customConfigs)) return;
  engine::IniFile custom = engine::IniFile::Parse(customConfigs, "AppConfigs");
  // Overwrites entry by entry: custom text setting only IsEditorLoadAsset = 1 under [Corvex]
  // changes that 0 to 1 and leaves IsLoadAssetBundle at 1. Find is dereferenced unchecked, relying
  // on Keys having just listed the key.
  for (const std::string& section : custom.Sections())
    for (const std::string& key : custom.Keys(section)) _iniData.Set(section, key, *custom.Find(section, key));
}

std::optional<std::string> EngineConfigs::GetConfig(std::string_view section, std::string_view key,
                                                    bool throwError) const {
  // The section is tested before the key, so the exception tells a missing section from a missing
  // key.
  if (!_iniData.HasSection(section)) {
    if (throwError) throw std::runtime_error("Not found section from ini config: " + std::string(section));
    return std::nullopt;
  }
  const std::string* value = _iniData.Find(section, key);
  if (!value) {
    if (throwError) throw std::runtime_error(engine::Format("Not found section:`{0}`, key:`{1}` config", section, key));
    return std::nullopt;
  }
  return *value;
}

}  // namespace avg
