#pragma once
// The save and load screens: one form (UISaveLoad) that lists the 100 save
// slots as the save screen, or only the filled slots, packed in slot order,
// as the load screen. The system holds the logic and builds each cell's
// record when the list asks for it; it reads the slot summaries of the main
// data only and never opens a slot file. Saving hands a slot number to the
// game data facade; loading hands it to the process transfer, chosen by the
// current process (title or story).
//
// Created in the system manager's second phase, after the tables are read;
// reached as GameRegistry::Get<SaveLoadSystem>().
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/GameRegistry.h"
#include "src/screens/saveload/SaveLoadItemData.h"
#include "src/screens/saveload/SaveLoadShowData.h"
#include "src/ui/ENUM_COMMON_TEXTTYPE.h"

namespace engine {
struct Sprite;
}

namespace avg {

class GameSaveShowData;

class SaveLoadSystem {
 public:
  // Builds the chapter map from the save-info table: the key is the
  // chapter id as decimal text ("099" for id 99), a later row with the same
  // key replaces an earlier one; the row of id 0 gives empty slots their icon.
  void InitData();

  void OpenSaveView();
  // Rebuilds the map of list positions to filled slots first.
  void OpenLoadView();

  // The record of save cell `index` (slot `index`).
  SaveLoadItemData GetSaveItemData(int index) const;
  // The record of load cell `index` (the index-th filled slot); none when
  // the position is not mapped or its slot has no summary.
  std::optional<SaveLoadItemData> GetLoadItemData(int index) const;

  // ---- the save path. A click on a save cell: an empty slot is saved at
  // once, a filled one asks first (SaveCoverConfirm); `handler` refreshes
  // the clicked cell once the save has succeeded.
  using ItemCallback = std::function<void(const SaveLoadItemData&)>;
  void OnSaveClick(const std::optional<SaveLoadItemData>& data, int itemindex, ItemCallback handler);
  // The overwrite question's answer: only yes with a cell record saves.
  void OnSaveConfirmClick(bool result, const std::any& data);
  void OnSaveConfirmSureClick(const SaveLoadItemData& data);
  void OnSaveConfirmCancelClick() {}
  void RefreshSaveView(const SaveLoadItemData& itemdata);
  // Saves the play into slot `index`: once its file is on the disk (a frame
  // or so later) the slot's summary changes and the cell whose click started
  // it is refreshed; when the write fails the player is told (SaveFailed)
  // and the cell keeps what it showed. A play that has recorded no line yet
  // (or whose last node is a choice) is refused: nothing is written, nothing
  // refreshed, and the refusal is logged. Whether the save was handed to
  // the writer. Also the quick-save path (no form needed).
  bool SaveSlot(int index);
  // A notice of `type` on the pop-up layer (`fallback` when the table has no
  // such text).
  static void ShowNotice(ENUM_COMMON_TEXTTYPE type, const char* fallback);
  // Whether the running play has a line a save could stand on.
  bool CanSave() const;

  // ---- the load path: the form goes, then the transfer of the current
  // process runs (title: HomeTransferToDungeonByLoad, story:
  // DungeonTransferToDungeonByLoad); in any other process nothing happens.
  void OnLoadClick(const std::optional<SaveLoadItemData>& data);

  // List position to slot index of the load screen last opened.
  const std::map<int, int>& GetLoadConvertDic() const { return _loadDataConvertDic; }
  // The dialog of an empty load screen; yes closes the screen.
  void ShowLoadViewNoDataTip();
  void OnNoDataCallback(bool result, const std::any& data);
  void OnNoDataConfirmSuccess();

  // The records of every cell at once (the screen builds them one by one).
  std::vector<SaveLoadItemData> GetSaveDataList() const;
  std::vector<SaveLoadItemData> GetLoadDataList() const;

  // The chapter entry of `key`; an empty one (no name, no icon; logged once
  // per key) when the table has no such chapter.
  const SaveLoadShowData& ChapterEntry(const std::string& key) const;
  const std::map<std::string, SaveLoadShowData>& ChapterDic() const { return _saveloadInfoDataDic; }

  // The icon lookup of the shown form; cells fill only while it is set.
  std::function<std::shared_ptr<engine::Sprite>(std::string_view)> ConvertIconFunc;

 private:
  // A filled cell's record from a slot summary.
  SaveLoadItemData FilledRecord(const GameSaveShowData& info, int dataType) const;

  std::map<std::string, SaveLoadShowData> _saveloadInfoDataDic;
  std::map<int, int> _loadDataConvertDic;
  ItemCallback _saveitemCallback;
  // Chapter keys already reported missing.
  mutable std::set<std::string> _missingChapters;
};

}  // namespace avg
