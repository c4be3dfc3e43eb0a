#pragma once
// The generated setting tables together.
#include <vector>

#include "src/core/settings/IReloadableSettings.h"

namespace avg::AppSettings {

class SettingsManager {
 public:
  // BillboardSettings, TestSettings, GameConfigSettings: the table objects,
  // not loaded by being listed.
  static std::vector<IReloadableSettings*> SettingsList();
  // Reloads every table that holds at least one row; tables never loaded
  // stay unloaded.
  static void AllSettingsReload();
};

}  // namespace avg::AppSettings
