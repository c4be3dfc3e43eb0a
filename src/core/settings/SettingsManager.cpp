/*
 * Ties the three setting tables to the run: AllSettingsReload walks the objects from SettingsList
 * and refreshes those already holding rows, and the hook registered at start-up drops all three
 * when a run ends.
 */
#include "src/core/settings/SettingsManager.h"

#include "engine/core/Runtime.h"
#include "src/core/settings/BillboardSettings.h"
#include "src/core/settings/GameConfigSettings.h"
#include "src/core/settings/TestSettings.h"

namespace avg::AppSettings {
namespace {

[[maybe_unused]] const bool g_resetAtEnd = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) {
  BillboardSettings::Reset();
  TestSettings::Reset();
  GameConfigSettings::Reset();
});

}  // namespace

std::vector<IReloadableSettings*> SettingsManager::SettingsList() {
  // Object() makes a table object without reading files; GetInstance() would trigger its first
  // load here.
  return {&BillboardSettings::Object(), &TestSettings::Object(), &GameConfigSettings::Object()};
}

void SettingsManager::AllSettingsReload() {
  for (IReloadableSettings* table : SettingsList())
    if (table->Count() >= 1) table->ReloadAll();
}

}  // namespace avg::AppSettings
