/*
 * Describes a billboard row by column position: cells 0 to 2 fill the fields, and cell 0 is also
 * the primary key.
 */
#pragma once
// The billboard texts of "Billboard.k": Id, Title, Content.
#include <string>
#include <vector>

#include "src/core/settings/TabSettingsTable.h"

namespace avg::AppSettings {

class BillboardSetting {
 public:
  explicit BillboardSetting(const TabSettingRow& row) { Reload(row); }
  void Reload(const TabSettingRow& row) {
    Id = row.Get_string(0);
    Title = row.Get_string(1);
    Content = row.Get_string(2);
  }
  // Static, so a row's key can be read without building a setting. It must use the same column as
  // Id in Reload.
  static std::string ParsePrimaryKey(const TabSettingRow& row) { return row.Get_string(0); }

  std::string Id;
  std::string Title;
  std::string Content;
};

class BillboardSettings : public TabSettingsTable<BillboardSettings, BillboardSetting> {
 public:
  static constexpr std::string_view kClassName = "BillboardSettings";
  static const std::vector<std::string>& TabFilePaths() {
    static const std::vector<std::string> paths = {"Billboard.k"};
    return paths;
  }
};

}  // namespace avg::AppSettings
