/*
 * Turns slot summaries into cell records and carries a cell's click through to a save or a load.
 * InitData must run first, since records take their chapter name and icon from the map it builds;
 * OpenLoadView must run before load cells are asked for, since it fixes which slot each list
 * position means. A save goes from OnSaveClick, by way of the overwrite question if the slot is
 * filled, to SaveSlot, and its outcome arrives later in a callback. Dialog and write callbacks
 * look the system up again instead of holding a pointer to it.
 */
#include "src/screens/saveload/SaveLoadSystem.h"

#include <utility>

#include "src/assets/GameSystemDefine.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/core/IProcess.h"
#include "src/core/Log.h"
#include "src/core/ProcessManager.h"
#include "src/screens/saveload/SaveLoadViewModel.h"
#include "src/screens/saveload/UISaveLoad.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameSaveShowData.h"
#include "src/state/IProcessTransfer.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UISample.h"

namespace avg {

namespace {

constexpr const char* kWriteBG = "write_bg";
// The chapter key of empty slots.
constexpr const char* kEmptyChapter = "0";

// Gives None when there is no process manager or no running process, so callers compare one number
// and need no null checks.
int CurrentProcessType() {
  ProcessManager* processes = GameFrameEntry::FindModule<ProcessManager>();
  IProcess* current = processes ? processes->CurrentProcess() : nullptr;
  return current ? current->ProcessType() : static_cast<int>(ENUM_PROCESSTYPE::None);
}

GameCommonTextSystem* Texts() {
  return GameRegistry::Get<GameCommonTextSystem>();
}

std::string CommonText(ENUM_COMMON_TEXTTYPE type) {
  GameCommonTextSystem* texts = Texts();
  return texts ? texts->GetCommonText(type) : std::string();
}

// The system as it is when a dialog is answered (it may have been rebuilt).
SaveLoadSystem* Self() {
  return GameRegistry::Get<SaveLoadSystem>();
}

// An index outside 0 to SAVEDATA_COUNT - 1 gives the same empty result as a slot without a summary
// or absent game data. Callers can therefore pass a list index straight in, but cannot tell these
// cases apart.
std::optional<GameSaveShowData> SaveInfo(int index) {
  if (index < 0 || index >= GameSystemDefine::SAVEDATA_COUNT) return std::nullopt;
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  return data ? data->GetSaveInfo(index) : std::nullopt;
}

}  // namespace

void SaveLoadSystem::InitData() {
  _saveloadInfoDataDic.clear();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) {
    Log::Error("[SaveLoadSystem] No data tables; the save screens show no chapter names");
    return;
  }
  T_DB<S_SaveInfo_DB>& table = db->SaveInfoDB;
  // Rows come one per call until a null ends the loop, so the walk is put back to the start before
  // it begins.
  table.ResetByOrder();
  while (const S_SaveInfo_DB* row = table.GetDataByOrder()) {
    // Id 7 becomes "7" but id 99 becomes "099". FilledRecord looks up a summary's ChapterName
    // unchanged, so the spelling here has to match the one stored in the saves, or those cells
    // lose their name and icon.
    const std::string key = row->ChapterID == 99 ? std::string("099") : std::to_string(row->ChapterID);
    _saveloadInfoDataDic[key] = SaveLoadShowData{row->ChapterName.str(), row->ChapterIconID.str()};
  }
  if (!_saveloadInfoDataDic.contains(kEmptyChapter))
    Log::Warning("[SaveLoadSystem] The save-info table has no chapter 0; empty slots show no icon");
  // The player hears when progress and settings stop reaching the disk.
  if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>())
    data->tellDataNotSaved = [] {
      ShowNotice(ENUM_COMMON_TEXTTYPE::DataNotSaved, "Progress and settings cannot be saved.");
    };
}

void SaveLoadSystem::ShowNotice(ENUM_COMMON_TEXTTYPE type, const char* fallback) {
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Error("[SaveLoadSystem] No form facade to tell the player: {0}", fallback);
    return;
  }
  UISampleViewModel notice;
  notice.Content = CommonText(type);
  // The text is empty both when the text system is absent and when it has no such text; either way
  // the player reads the fallback instead of a blank notice.
  if (notice.Content.empty()) notice.Content = fallback;
  ui->ShowUIForms<UISample>(std::move(notice));
}

const SaveLoadShowData& SaveLoadSystem::ChapterEntry(const std::string& key) const {
  // Static because the function returns a reference: the empty entry has to outlive the call.
  static const SaveLoadShowData kNone;
  if (auto it = _saveloadInfoDataDic.find(key); it != _saveloadInfoDataDic.end()) return it->second;
  // A save of a script the table does not name still becomes a cell, with
  // neither chapter name nor icon: the empty slot's icon would tell the
  // player the slot is free.
  if (key != kEmptyChapter && _missingChapters.insert(key).second)
    Log::Warning("[SaveLoadSystem] No chapter \"{0}\" in the save-info table; its saves show no chapter name or icon",
                 key);
  return kNone;
}

void SaveLoadSystem::OpenSaveView() {
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Error("[SaveLoadSystem] No form facade to show the save screen");
    return;
  }
  SaveLoadViewModel view;
  view.MaxDataCount = GameSystemDefine::SAVEDATA_COUNT;
  view.ViewType = 0;
  ui->ShowUIForms<UISaveLoad>(std::move(view));
}

void SaveLoadSystem::OpenLoadView() {
  // The map is built anew on each opening, so saves made since the last one are counted. With
  // slots 0, 3 and 7 filled it holds 0 to 0, 1 to 3 and 2 to 7, and the list gets three cells. It
  // is a snapshot: a slot filled while the screen is open does not appear until the next opening.
  _loadDataConvertDic.clear();
  for (int slot = 0, position = 0; slot < GameSystemDefine::SAVEDATA_COUNT; ++slot)
    if (SaveInfo(slot)) _loadDataConvertDic[position++] = slot;
  UIComponent* ui = GameRegistry::Get<UIComponent>();
  if (!ui) {
    Log::Error("[SaveLoadSystem] No form facade to show the load screen");
    return;
  }
  SaveLoadViewModel view;
  view.MaxDataCount = static_cast<int>(_loadDataConvertDic.size());
  view.ViewType = 1;
  ui->ShowUIForms<UISaveLoad>(std::move(view));
}

// Shared by the save list, the load list and the refresh after a save, so all three show a slot in
// the same form. Only `dataType` differs, and it decides whether SetData lets the button be used
// when there is no line to save.
SaveLoadItemData SaveLoadSystem::FilledRecord(const GameSaveShowData& info, int dataType) const {
  const SaveLoadShowData& chapter = ChapterEntry(info.ChapterName);
  SaveLoadItemData item;
  item.Index = info.Index;
  item.DataType = dataType;
  item.BGName = kWriteBG;
  item.IconName = chapter.ItemIconId;
  // For index 4 the first line is the save text, then 5, three tabs and the date; the chapter name
  // and the saved line's text follow on lines of their own. An unknown chapter leaves its line
  // blank, so the text below does not move up.
  item.ContentStr = CommonText(ENUM_COMMON_TEXTTYPE::SaveText) + std::to_string(info.Index + 1) + "\t\t\t" +
                    info.Date + "\n" + chapter.ItemName + "\n" + info.ShowText + "\n";
  item.isEmpty = false;
  return item;
}

SaveLoadItemData SaveLoadSystem::GetSaveItemData(int index) const {
  if (std::optional<GameSaveShowData> info = SaveInfo(index)) {
    SaveLoadItemData item = FilledRecord(*info, 0);
    // The slot asked for takes precedence over the index in the summary, because this field
    // decides which slot a click on the cell writes to.
    item.Index = index;
    return item;
  }
  SaveLoadItemData item;
  item.Index = index;
  item.DataType = 0;
  item.BGName = kWriteBG;
  item.IconName = ChapterEntry(kEmptyChapter).ItemIconId;
  item.ContentStr = CommonText(ENUM_COMMON_TEXTTYPE::SaveText) + std::to_string(index + 1) + "\n" +
                    CommonText(ENUM_COMMON_TEXTTYPE::NoSaveInfoText);
  // OnSaveClick reads this flag to save at once without the overwrite question, so it may be true
  // only for a slot without a summary.
  item.isEmpty = true;
  return item;
}

std::optional<SaveLoadItemData> SaveLoadSystem::GetLoadItemData(int index) const {
  auto it = _loadDataConvertDic.find(index);
  // Positions past the last filled slot are not in the map. The summary is then read again instead
  // of being kept from OpenLoadView, so a slot that has lost its summary since gives no record.
  if (it == _loadDataConvertDic.end()) return std::nullopt;
  std::optional<GameSaveShowData> info = SaveInfo(it->second);
  if (!info) return std::nullopt;
  SaveLoadItemData item = FilledRecord(*info, 1);
  // The record carries the slot, not the list position: with slots 0, 3 and 7 filled, cell 1 gets
  // Index 3, and that is the number handed to the transfer.
  item.Index = it->second;
  return item;
}

// The handler is stored before anything is decided, because the answer to the question comes later
// and SaveSlot picks the handler up from the member. Each click replaces the one before, even if
// its question is then declined. The item index is not used; the slot comes from the record.
void SaveLoadSystem::OnSaveClick(const std::optional<SaveLoadItemData>& data, int, ItemCallback handler) {
  _saveitemCallback = std::move(handler);
  if (!data) return;
  if (data->isEmpty) {
    OnSaveConfirmSureClick(*data);
    return;
  }
  GameCommonTextSystem* texts = Texts();
  if (!texts) {
    Log::Error("[SaveLoadSystem] No confirm dialog to ask before overwriting slot {0}; not saved", data->Index);
    return;
  }
  // The record goes along as the dialog's payload and comes back in `answered`, so the answer does
  // not depend on the clicked cell still showing that slot. If the system was rebuilt meanwhile,
  // the new one has no handler: the slot is still saved, but no cell is refreshed.
  texts->ShowCommonUI(
      ENUM_COMMON_TEXTTYPE::SaveCoverConfirm, {}, nullptr,
      [](bool result, const std::any& answered) {
        if (SaveLoadSystem* self = Self()) self->OnSaveConfirmClick(result, answered);
      },
      *data);
}

void SaveLoadSystem::OnSaveConfirmClick(bool result, const std::any& data) {
  if (!result) return;
  // The pointer form of any_cast gives null for an empty payload or one of another type, where the
  // reference form would throw; such an answer saves nothing.
  if (const SaveLoadItemData* item = std::any_cast<SaveLoadItemData>(&data)) OnSaveConfirmSureClick(*item);
}

void SaveLoadSystem::OnSaveConfirmSureClick(const SaveLoadItemData& data) { SaveSlot(data.Index); }

bool SaveLoadSystem::CanSave() const {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  return data && data->CanSaveGameData();
}

bool SaveLoadSystem::SaveSlot(int index) {
  if (index < 0 || index >= GameSystemDefine::SAVEDATA_COUNT) {
    Log::Error("[SaveLoadSystem] There is no save slot {0}", index);
    return false;
  }
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  if (!data) {
    Log::Error("[SaveLoadSystem] No game data; slot {0} is not saved", index);
    return false;
  }
  // The facade refuses a play without a line to stand on and writes
  // nothing; the cell then keeps what it showed. Otherwise the cell changes
  // only once the slot's file is on the disk.
  ItemCallback refresh = _saveitemCallback;
  // The handler is copied into the callback, so a click on another cell before the write ends does
  // not redirect this refresh. A quick save takes along whatever handler the last click left; the
  // cell compares slot indexes and ignores a record that is not its own. The return value tells
  // only that the write was accepted, while `written` tells how it ended.
  const bool handed = data->SaveGameData(index, [index, refresh](bool written) {
    if (!written) {
      ShowNotice(ENUM_COMMON_TEXTTYPE::SaveFailed, "This save could not be written.");
      return;
    }
    // A save still on its way when the game closes is settled after the
    // screens are gone: there is no cell left to refresh.
    SaveLoadSystem* self = Self();
    if (!self) return;
    std::optional<GameSaveShowData> info = SaveInfo(index);
    if (!info) {
      Log::Error("[SaveLoadSystem] Slot {0} was saved but has no summary; its cell is not refreshed", index);
      return;
    }
    // The summary was read after the write, so the cell shows the new date and text. The handler
    // is empty when no cell was ever clicked.
    if (refresh) refresh(self->FilledRecord(*info, 0));
  });
  if (!handed) {
    Log::Warning("[SaveLoadSystem] Slot {0} was not saved; its cell keeps its old contents", index);
    return false;
  }
  return true;
}

void SaveLoadSystem::RefreshSaveView(const SaveLoadItemData& itemdata) {
  if (_saveitemCallback) _saveitemCallback(itemdata);
}

void SaveLoadSystem::OnLoadClick(const std::optional<SaveLoadItemData>& data) {
  if (!data) return;
  const int process = CurrentProcessType();
  const bool fromTitle = process == static_cast<int>(ENUM_PROCESSTYPE::HomeWorld);
  const bool fromStory = process == static_cast<int>(ENUM_PROCESSTYPE::DramaWorld);
  // Decided before the form is unloaded, so a click in another process leaves the screen open.
  if (!fromTitle && !fromStory) return;
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ForceUnloadUI<UISaveLoad>();
  IProcessTransfer* transfers = IProcessTransfer::Current();
  if (!transfers) {
    Log::Error("[SaveLoadSystem] No process transfer; slot {0} cannot be loaded", data->Index);
    return;
  }
  if (fromTitle) transfers->HomeTransferToDungeonByLoad(data->Index);
  else transfers->DungeonTransferToDungeonByLoad(data->Index);
}

void SaveLoadSystem::ShowLoadViewNoDataTip() {
  GameCommonTextSystem* texts = Texts();
  if (!texts) {
    Log::Error("[SaveLoadSystem] No confirm dialog to say there is nothing to load");
    return;
  }
  Log::Plain::Debug("[SaveLoadSystem] No slot holds a save: the load screen asks whether to close");
  texts->ShowCommonUI(ENUM_COMMON_TEXTTYPE::LoadViewNoData, {}, nullptr, [](bool result, const std::any& answered) {
    if (SaveLoadSystem* self = Self()) self->OnNoDataCallback(result, answered);
  });
}

void SaveLoadSystem::OnNoDataCallback(bool result, const std::any&) {
  if (result) OnNoDataConfirmSuccess();
}

void SaveLoadSystem::OnNoDataConfirmSuccess() {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UISaveLoad>();
}

// Empty slots are included, so position i is slot i and the list has SAVEDATA_COUNT entries.
std::vector<SaveLoadItemData> SaveLoadSystem::GetSaveDataList() const {
  std::vector<SaveLoadItemData> list;
  list.reserve(GameSystemDefine::SAVEDATA_COUNT);
  for (int i = 0; i < GameSystemDefine::SAVEDATA_COUNT; ++i) list.push_back(GetSaveItemData(i));
  return list;
}

// Walks the slots directly and leaves the position map alone, so it works before OpenLoadView and
// reflects the summaries as they are now. The order is the one that map uses.
std::vector<SaveLoadItemData> SaveLoadSystem::GetLoadDataList() const {
  std::vector<SaveLoadItemData> list;
  for (int slot = 0; slot < GameSystemDefine::SAVEDATA_COUNT; ++slot)
    if (std::optional<GameSaveShowData> info = SaveInfo(slot)) {
      SaveLoadItemData item = FilledRecord(*info, 1);
      item.Index = slot;
      list.push_back(std::move(item));
    }
  return list;
}

}  // namespace avg
