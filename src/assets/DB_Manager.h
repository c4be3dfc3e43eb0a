#pragma once
// The data-table store: created by the registry, it queues one table-file
// step per table on the start-up preload queue.
#include <array>
#include <string_view>

namespace avg {

class DB_Manager {
 public:
  // The table files in load order (also the order the loading bar advances).
  static constexpr std::array<std::string_view, 24> kTableFiles = {
      "roledata",          "rolestatedata",       "effectresourcesdata",     "roleemotiondata",
      "imagedata",         "sounddata",           "voicedata",               "selectrole",
      "cidian",            "dictionarytypedata",  "appreciatemusicdata",     "appreciatemoviedata",
      "appreciatecgtypedata", "appreciatecgdata", "settingdefaultdata",      "movieresourcedata",
      "cutindata",         "uitextdata",          "cidianhighlighttext",     "selkduishilufeelingdata",
      "selkduishiluroleicondata", "marchingselkchapterdata", "marchingselkchapterdetaildata", "saveinfodata",
  };

  int DBCount() const { return static_cast<int>(kTableFiles.size()); }
  void PreLoad() { InitData(); }
  void InitData();
  void Release() {}

 private:
  void LoadData(std::string_view fileName);
};

}  // namespace avg
