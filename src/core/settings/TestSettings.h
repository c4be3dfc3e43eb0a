/*
 * Supplies the row and table classes that plug into the table template, which builds a row per
 * data line and calls Reload on it when a later load meets the same key.
 */
#pragma once
// The sample table "Test.k": Id and a text to show translated.
#include <string>
#include <vector>

#include "src/core/settings/I18N.h"
#include "src/core/settings/TabSettingsTable.h"

namespace avg::AppSettings {

class TestSetting {
 public:
  // Shares Reload so new and refreshed rows read the same cells.
  explicit TestSetting(const TabSettingRow& row) { Reload(row); }
  void Reload(const TabSettingRow& row) {
    Id = row.Get_string(0);
    Value = I18N(row.Get_string(1));
  }
  static std::string ParsePrimaryKey(const TabSettingRow& row) { return row.Get_string(0); }

  std::string Id;
  I18N Value;
};

class TestSettings : public TabSettingsTable<TestSettings, TestSetting> {
 public:
  static constexpr std::string_view kClassName = "TestSettings";
  static const std::vector<std::string>& TabFilePaths() {
    static const std::vector<std::string> paths = {"Test.k"};
    return paths;
  }
};

}  // namespace avg::AppSettings
