#pragma once
// Play mode and preferences, with the per-line read state kept in the
// preference store.
#include <map>
#include <set>
#include <string>
#include <string_view>

namespace avg {

class Setting {
 public:
  // Logs the screen against the design size, then loads the read state.
  static void Init();
  // The read state in memory is the main scene's: emptied when it ends (the
  // preference store keeps it; the next Init loads it again).
  static void Reset();
 private:
  static void LoadReadedData();
  static std::set<int> LoadReadedDict(const std::string& key);
  static std::map<std::string, std::set<int>, std::less<>>& ReadedTable();
};

}  // namespace avg
