// libFuzzer entry: the application configuration ("AppConfigs.ini" in the
// built-in resources). The text goes through the INI reader on its own and
// then the way the game reads it, from the resources folder: laid over the
// defaults, the design size taken from it, and every key the game asks for
// looked up. A malformed
// line is logged and skipped; a bad screen size keeps the last one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <utility>

#include "FuzzSupport.h"
#include "engine/platform/Ini.h"
#include "engine/platform/Paths.h"
#include "src/core/AppEngine.h"
#include "src/core/EngineConfigs.h"

namespace {

// A resources folder of the process's own that holds only the fuzzed file.
const std::string& ResourcesDir() {
  static const std::string dir = [] {
    std::string d = (std::filesystem::temp_directory_path() / "avg-config-fuzz-XXXXXX").string();
    if (!mkdtemp(d.data())) std::abort();
    engine::Paths::SetResourcesPath(d);
    return d;
  }();
  return dir;
}

constexpr std::pair<const char*, const char*> kKeys[] = {
    {"Corvex", "AssetBundleExt"},         {"Corvex", "IsLoadAssetBundle"},
    {"Corvex", "ProductRelPath"},         {"Corvex", "StreamingBundlesFolderName"},
    {"GameDefineConfig", "ScreenWidth"},  {"GameDefineConfig", "ScreenHeight"},
    {"GameDefineConfig", "StartScript"},  {"GameDefineConfig", "StartFunction"},
    {"Pylorn.Lua", "LuaPath"},            {"SelkConfig", "SoundAcf"},
    {"SelkConfig", "SoundBgm"},           {"SelkConfig", "SoundVoiceCommon"},
    {"SDKInfo_Selk_Android_TW", "AppID"}, {"SDKInfo_Selk_Android_TW", "ServerName"},
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string_view text = avgfuzz::Text(data, size);

  engine::IniFile ini = engine::IniFile::Parse(text, "fuzz");
  for (const auto& section : ini.Sections())
    for (const auto& key : ini.Keys(section)) (void)ini.Get(section, key);

  const std::string path = ResourcesDir() + "/AppConfigs.ini";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  if (size && std::fwrite(data, 1, size, f) != size) std::abort();
  std::fclose(f);
  const avg::EngineConfigs& game = avg::AppEngine::PreloadConfigs(true);
  for (const auto& [section, key] : kKeys) {
    (void)avg::AppEngine::ParseDecimal(game.GetConfig(section, key, false));
    try {
      (void)game.GetConfig(section, key, true);
    } catch (const std::runtime_error&) {
      // A missing section or key, asked for with throwError: the promised throw.
    }
  }
  return 0;
}
