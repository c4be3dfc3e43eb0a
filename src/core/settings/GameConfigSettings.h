/*
 * Describes a configuration row by column position, with cell 0 as both Id and primary key, and
 * names the two files that feed the table.
 */
#pragma once
// The configuration pairs of "GameConfig/#Base.k" and "GameConfig/#TSV.k",
// both in one table: Id, Value.
#include <string>
#include <vector>

#include "src/core/settings/TabSettingsTable.h"

namespace avg::AppSettings {

class GameConfigSetting {
 public:
  explicit GameConfigSetting(const TabSettingRow& row) { Reload(row); }
  // Also used by the constructor, so a fresh setting and a reloaded one are filled alike. Values
  // stay text here.
  void Reload(const TabSettingRow& row) {
    Id = row.Get_string(0);
    Value = row.Get_string(1);
  }
  static std::string ParsePrimaryKey(const TabSettingRow& row) { return row.Get_string(0); }

  std::string Id;
  std::string Value;
};

class GameConfigSettings : public TabSettingsTable<GameConfigSettings, GameConfigSetting> {
 public:
  static constexpr std::string_view kClassName = "GameConfigSettings";
  static const std::vector<std::string>& TabFilePaths() {
    static const std::vector<std::string> paths = {"GameConfig/#Base.k", "GameConfig/#TSV.k"};
    return paths;
  }
};

}  // namespace avg::AppSettings
