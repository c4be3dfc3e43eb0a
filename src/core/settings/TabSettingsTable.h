#pragma once
// The pattern every generated setting table follows: one row class per ".k"
// file, read by cell position (line 1 of a file holds the column headers,
// line 2 their definitions, as every tab table of the framework has them),
// and one table object that loads its files on first use and keeps the rows
// by their first cell. A reload adds and updates rows; it never removes one
// that has left the file. Only the first load refuses a duplicate key.
//
// Self names the table class and gives `static constexpr std::string_view
// kClassName` and `static const std::vector<std::string>& TabFilePaths()`;
// Row reads one row in its constructor and in Reload.
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/settings/IReloadableSettings.h"
#include "src/core/settings/SettingFiles.h"
#include "src/core/tabs/KTabFile.h"

namespace avg::AppSettings {

// One data row of a setting file, read by position.
struct TabSettingRow {
  const KTabFile* file = nullptr;
  int row = 0;
  // The cell at 0-based `index` as text, "" when it is empty or missing.
  std::string Get_string(int index) const { return file ? file->GetString(row, index + 1) : std::string(); }
};

template <typename Self, typename Row>
class TabSettingsTable : public IReloadableSettings {
 public:
  static Self& GetInstance() {
    Self& self = Object();
    if (State().reloadCount == 0) self._ReloadAll(true, std::nullopt);
    return self;
  }
  // The table object, loaded or not.
  static Self& Object() {
    auto& instance = State().instance;
    if (!instance) instance = std::make_unique<Self>();
    return *instance;
  }
  static const Row* Get(std::string_view primaryKey) {
    Self& self = GetInstance();
    auto it = self._dict.find(std::string(primaryKey));
    return it == self._dict.end() ? nullptr : it->second.get();
  }
  // The rows in the order they were first read.
  static std::vector<const Row*> GetAll() {
    Self& self = GetInstance();
    std::vector<const Row*> out;
    for (const std::string& key : self._order) out.push_back(self._dict.at(key).get());
    return out;
  }
  static int ReloadCount() { return State().reloadCount; }
  static void SetReloadCount(int count) { State().reloadCount = count; }
  // Raised after every completed load.
  static std::function<void()>& OnReload() { return State().onReload; }
  // Forgets the table object, its rows and its handler (the run ended; tests).
  static void Reset() { State() = {}; }

  void ReloadAll() override { _ReloadAll(false, std::nullopt); }
  void ReloadAllWithString(std::string_view context) { _ReloadAll(false, std::string(context)); }
  int Count() const override { return static_cast<int>(_dict.size()); }

  void _ReloadAll(bool throwWhenDuplicatePrimaryKey, const std::optional<std::string>& customContent) {
    for (const std::string& path : Self::TabFilePaths()) {
      const std::string text = customContent ? *customContent : SettingFiles::Read(path);
      std::unique_ptr<KTabFile> file = KTabFile::LoadFromString(text);
      for (int r = 1; r <= file->GetHeight(); ++r) {
        const TabSettingRow row{file.get(), r};
        const std::string key = Row::ParsePrimaryKey(row);
        auto it = _dict.find(key);
        if (it != _dict.end()) {
          if (throwWhenDuplicatePrimaryKey)
            throw std::runtime_error(engine::Format("DuplicateKey, Class: {0}, File: {1}, Key: {2}",
                                                    std::string(Self::kClassName), path, key));
          it->second->Reload(row);
        } else {
          auto made = std::make_unique<Row>(row);
          const std::string id = made->Id;
          if (_dict.emplace(id, std::move(made)).second) _order.push_back(id);
        }
      }
    }
    if (State().onReload) State().onReload();
    ++State().reloadCount;
    Log::Info("Reload settings: {0}, Row Count: {1}, Reload Count: {2}", std::string(Self::kClassName), Count(),
              State().reloadCount);
  }

 private:
  struct Statics {
    int reloadCount = 0;
    std::unique_ptr<Self> instance;
    std::function<void()> onReload;
  };
  static Statics& State() {
    static Statics statics;
    return statics;
  }

  std::unordered_map<std::string, std::unique_ptr<Row>> _dict;
  std::vector<std::string> _order;
};

}  // namespace avg::AppSettings
