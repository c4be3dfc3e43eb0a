#pragma once
// The framework's setting files by relative path: read from the
// application's folder on desktop players, or, on phones (this runtime
// reports Android), from one packed asset holding every file as a path and
// its text. Nothing in the game reads setting files through it.
//
// The packed asset "GameSetting" is a text asset of JSON:
//   {"SettingFiles": ["a.k", ...], "SettingContents": ["text", ...]}
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "src/core/IModuleInitable.h"

namespace avg {

struct CGameSettingFiles {
  std::vector<std::string> SettingFiles;
  std::vector<std::string> SettingContents;
  // None for text that is not such JSON (logged).
  static std::optional<CGameSettingFiles> FromJson(std::string_view json);
};

class KSettingManager : public IModuleInitable {
 public:
  static KSettingManager* Instance();
  static void Reset();

  engine::Routine Init() override;
  engine::Routine UnInit() { co_return; }
  double InitProgress() const override { return InitProgress_; }

  // The file's text, or none (packed mode: logged when absent; file mode:
  // the file cannot be read).
  std::optional<std::string> LoadSetting(std::string_view path) const;
  std::optional<std::string> LoadSettingOutPackage(std::string_view path) const;
  std::optional<std::string> LoadSettingInPackage(std::string_view path) const;

  // Stores every pair of the packed asset, a later path over an earlier one.
  void Apply(const CGameSettingFiles& files);

  bool SettingOutPackage = true;
  bool LoadFinished = false;
  std::map<std::string, std::string, std::less<>> GameSettings;

 private:
  double InitProgress_ = 0;
};

}  // namespace avg
