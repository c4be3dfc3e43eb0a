/*
 * Turns the chapter tables into list items and role cards once, then answers each tap by filling a
 * view record and handing it to the form. The choices build up in m_ResponseData: a chapter tap
 * sets the story function and the affection bounds, the role step sets the role, and the high or
 * low tap sets the value and asks the confirm question. A yes passes the flags to the process
 * transfer. So the steps have to run in that order, as the later ones read what the earlier ones
 * stored. m_ViewStateStack records the panels passed on the way, and the close methods pop it.
 */
#include "src/extras/marching/UIMarchingSelkSystem.h"

#include <cmath>
#include <string_view>

#include "engine/core/Format.h"
#include "src/assets/GameSystemDefine.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/core/IProcess.h"
#include "src/core/Log.h"
#include "src/core/ProcessManager.h"
#include "src/extras/marching/MarchingSystem.h"
#include "src/extras/marching/UIMarchingSelk.h"
#include "src/state/GameDataSystem.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/nameinput/NameInputSystem.h"
#include "src/ui/GameCommonFunc.h"
#include "src/ui/GameCommonTextSystem.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

// The role card row the chapter and affection screens leave out.
constexpr std::uint32_t kHiddenRoleRow = 13;

// Gives -1 when there is no game data, which fails the callers' test for 1, so a missing data
// system reads as locked.
int MainFlag(std::string_view name) {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  return data ? data->GetMainDataFlag(name) : -1;
}

// The result goes into the confirm question. An unknown role gives an empty name rather than
// stopping the flow, so the question still appears with a gap in it.
std::string RoleShowName(std::uint32_t roleid) {
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_RoleData_DB* row = db ? db->RoleDataDB.GetData(roleid) : nullptr;
  if (!row) {
    Log::Error("[UIMarchingSelkSystem] Role {0} has no row in the role table; the question names no role", roleid);
    return {};
  }
  return row->RoleShowName.str();
}

// Returns -1 when no process manager or no current process is found. SendDataSuccessCallback
// compares the result with the two worlds it can leave from, and -1 is meant to match neither.
int CurrentProcessType() {
  ProcessManager* processes = GameFrameEntry::FindModule<ProcessManager>();
  IProcess* current = processes ? processes->CurrentProcess() : nullptr;
  return current ? current->ProcessType() : -1;
}

}  // namespace

// The result is a reference, so the fallback has to outlive the call; a static empty string serves
// the kinds that carry no text, such as titles.
const std::string& ChapterItemText(const UIMarchingSelkChapterItemData& item) {
  static const std::string none;
  if (auto* text = dynamic_cast<const UIMarchingSelkChapterTextItemData*>(&item)) return text->Text;
  if (auto* text = dynamic_cast<const UIMarchingSelkChapterTextAndSelRoleItemData*>(&item)) return text->Text;
  return none;
}

// Both lists are filled here and not again, so the tables must be loaded before this object is
// built. Without a DB_Manager the lists stay empty and the chapter page has no items.
UIMarchingSelkSystem::UIMarchingSelkSystem() {
  InitSelectRoleDataList();
  InitChapterData();
}

void UIMarchingSelkSystem::InitSelectRoleDataList() {
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  // Cards keep the order in which the table hands out its rows. The filter compares the row's id,
  // not its roleid.
  for (const auto& [id, row] : db->SelectRoleDB.DataDictionary())
    if (id != kHiddenRoleRow) m_SelectRoleDataList.push_back(SingleSelectRoleData{row.RolePicName.str(), row.roleid, {}});
}

void UIMarchingSelkSystem::InitChapterData() {
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  for (const auto& [id, row] : db->MarchingSelkChapterDB.DataDictionary()) {
    ChapterItemPtr item;
    // The row's kind decides which item type is made, and with it which fields are filled: 1 is a
    // title picture with its height, 2 and 3 both take their text from YearName and differ in type
    // alone.
    switch (row.DataType) {
      case 1: {
        auto title = std::make_shared<UIMarchingSelkChapterTitleItemData>();
        title->TitleIconName = row.ChapterName.str();
        title->TitleIconPosY = row.TitlePosY;
        item = title;
        break;
      }
      case 2: {
        auto text = std::make_shared<UIMarchingSelkChapterTextItemData>();
        text->Text = row.YearName.str();
        item = text;
        break;
      }
      case 3: {
        auto text = std::make_shared<UIMarchingSelkChapterTextAndSelRoleItemData>();
        text->Text = row.YearName.str();
        item = text;
        break;
      }
      default:
        Log::Error("[UIMarchingSelkSystem] Chapter row {0} has the unknown kind {1}; it is left out", id, row.DataType);
        // This continues the for loop, not the switch, so a row of unknown kind skips the shared
        // assignments below, where item would still be null.
        continue;
    }
    item->ChapterDetailId = row.DetailID;
    item->ChapterItemId = id;
    item->FlagName = row.FlagName.str();
    _chapterDataList.push_back(std::move(item));
  }
}

// One flag of the list with the value 1 is enough; the others may be unset.
bool UIMarchingSelkSystem::IsMarchingUnlock() const {
  for (std::string_view flag : GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK)
    if (MainFlag(flag) == 1) return true;
  return false;
}

// An empty stack also answers Chapter, so this can't tell a closed screen from one showing the
// list.
ENUM_MARCHINGSELK_VIEWSTATE UIMarchingSelkSystem::GetMarchingSelkUIState() const {
  return m_ViewStateStack.empty() ? ENUM_MARCHINGSELK_VIEWSTATE::Chapter : m_ViewStateStack.top();
}

// Titles lead to no story and pass at once. Other items need a detail row with both a script and a
// function name, because OnChapterItemClick copies these for the later start; without them the
// player could walk through every panel and have nothing to launch.
bool UIMarchingSelkSystem::Playable(const UIMarchingSelkChapterItemData& item) const {
  if (item.ChapterItemDataType == ENUM_MARCHINGSELK_CHAPTERITEM_TYPE::Title) return true;
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_MarchingSelkChapterDetail_DB* detail = db ? db->MarchingSelkChapterDetailDB.GetData(item.ChapterDetailId) : nullptr;
  if (!detail) {
    Log::Error("[UIMarchingSelkSystem] Chapter {0} names the missing detail row {1}; it stays locked",
               item.ChapterItemId, item.ChapterDetailId);
    return false;
  }
  if (detail->JumpScriptName.empty() || detail->JumpFunctionName.empty()) {
    Log::Error("[UIMarchingSelkSystem] Chapter {0} names no story function to start; it stays locked",
               item.ChapterItemId);
    return false;
  }
  return true;
}

// The items are shared with _chapterDataList, so the unlock state written here also changes the
// stored items. Items off the page keep the state from the last time they were on one.
std::vector<ChapterItemPtr> UIMarchingSelkSystem::GetChapterItemList(int start) {
  std::vector<ChapterItemPtr> page;
  const int n = static_cast<int>(_chapterDataList.size());
  if (start < 0) start = 0;
  // The last index is cut to the end of the list. With 15 items, start 0 covers 0 to 10 and start
  // 4 covers 4 to 14. With an empty list last is -1, so both loops are skipped and the page is
  // empty.
  const int last = std::min(start + kPageItems - 1, n - 1);
  for (int i = start; i <= last; ++i) {
    UIMarchingSelkChapterItemData& item = *_chapterDataList[static_cast<std::size_t>(i)];
    // The flag is tested first, so Playable, which logs broken rows, runs just for items the
    // player has already earned. A title needs its flag too.
    item.isUnlock = MainFlag(item.FlagName) == 1 && Playable(item);
  }
  // Filled backwards, so the highest index of the page comes first: start 3 of 15 items gives 13,
  // 12 and so on down to 3.
  for (int i = last; i >= start; --i) page.push_back(_chapterDataList[static_cast<std::size_t>(i)]);
  return page;
}

// With 15 items the result is 4, the start of the last full page; with 11 or fewer it is 0 and
// there is nothing to scroll.
int UIMarchingSelkSystem::SliderCount() const {
  const int count = static_cast<int>(_chapterDataList.size()) - kPageItems;
  return count < 0 ? 0 : count;
}

void UIMarchingSelkSystem::Show(UIMarchingSelkViewData view) {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UIMarchingSelk>(std::move(view));
  else Log::Error("[UIMarchingSelkSystem] No form facade to show the chapter screen");
}

// Clears the choices of an earlier visit as well as the stack. The name given through SetInputName
// is kept, since it lives outside m_ResponseData.
void UIMarchingSelkSystem::StartOpenUIView() {
  m_ResponseData = MarchingSelkResponseData{};
  // A fresh visit starts from the list, whatever an earlier one left open.
  m_ViewStateStack = {};
  OpenMarchingSelkChapterUIView();
}

// Pushes the list's state, so it must run on an empty stack, which StartOpenUIView provides;
// otherwise closing panels would come back to a second list.
void UIMarchingSelkSystem::OpenMarchingSelkChapterUIView() {
  UIMarchingSelkViewData view;
  view.ViewState = ENUM_MARCHINGSELK_VIEWSTATE::Chapter;
  view.ChapterViewData.ChapterDataList = GetChapterItemList(0);
  view.ChapterViewData.SliderCount = SliderCount();
  view.ChapterViewData.SliderIndex = 0;
  _chaptersliderindex = 0;
  Show(std::move(view));
  m_ViewStateStack.push(ENUM_MARCHINGSELK_VIEWSTATE::Chapter);
}

// Redraws the list at another start without touching the stack, because the panel stays the same.
// If it pushed, each slider move would add a step to the way back.
void UIMarchingSelkSystem::OnChapterSliderValueChange(float value) {
  // Fractions round up and the result is then clamped to the slider's range. With 15 items, 2.3
  // becomes 3 and 7 becomes 4.
  int index = static_cast<int>(std::ceil(value));
  if (index < 0) index = 0;
  if (index > SliderCount()) index = SliderCount();
  UIMarchingSelkViewData view;
  view.ViewState = ENUM_MARCHINGSELK_VIEWSTATE::Chapter;
  view.ChapterViewData.ChapterDataList = GetChapterItemList(index);
  view.ChapterViewData.SliderCount = SliderCount();
  view.ChapterViewData.SliderIndex = index;
  _chaptersliderindex = index;
  Show(std::move(view));
}

// Splits the table text at each "#n" and ends each non-empty piece with a line break, so markers
// in a row make no blank line: "One#n#nTwo" becomes "One", a break, "Two" and a final break. Empty
// content stays empty.
std::string UIMarchingSelkSystem::ConvertChapterDetailContent(const std::string& content) {
  std::string out;
  std::size_t start = 0;
  // The test allows start to equal the size, which happens when the text ends in a marker. substr
  // accepts that position and gives an empty piece, and the loop then breaks.
  while (start <= content.size()) {
    std::size_t mark = content.find("#n", start);
    std::string piece = content.substr(start, mark == std::string::npos ? std::string::npos : mark - start);
    if (!piece.empty()) out += piece + "\n";
    if (mark == std::string::npos) break;
    start = mark + 2;
  }
  return out;
}

// An unknown detail id changes nothing: no panel opens and the earlier choice stands. Otherwise
// the id is kept for the role step, and the story function, names and affection bounds are stored
// for the steps after it.
void UIMarchingSelkSystem::OnChapterItemClick(std::uint32_t detailid) {
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_MarchingSelkChapterDetail_DB* row = db ? db->MarchingSelkChapterDetailDB.GetData(detailid) : nullptr;
  if (!row) return;
  m_ChapterDetailID = detailid;
  UIMarchingSelkViewData view;
  view.ViewState = ENUM_MARCHINGSELK_VIEWSTATE::ChapterDetail;
  view.ChapterDetailViewData.Content = ConvertChapterDetailContent(row->Content.str());
  view.ChapterDetailViewData.Icon = row->ChapterTitleIconPath.str();
  view.ChapterDetailViewData.TitleIcon = row->ChapterTitleIconName.str();
  view.ChapterDetailViewData.TitleName = row->ChapterTitleName.str();
  view.ChapterDetailViewData.TitleIconX = row->TitlePosX;
  Show(std::move(view));
  m_ViewStateStack.push(ENUM_MARCHINGSELK_VIEWSTATE::ChapterDetail);
  m_ResponseData.ScriptName = row->JumpScriptName.str();
  m_ResponseData.FuncName = row->JumpFunctionName.str();
  m_ResponseData.ChapterName = row->ChapterShowName.str();
  m_ResponseData.TitleName = row->ChapterTitleName.str();
  _minFeelingValue = row->MinFeelingValue;
  _maxFeelingValue = row->MaxFeelingValue;
}

void UIMarchingSelkSystem::OnMarchingSelkRoleIconClick() {
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_MarchingSelkChapterDetail_DB* row = db ? db->MarchingSelkChapterDetailDB.GetData(m_ChapterDetailID) : nullptr;
  if (!row) return;
  // RoleID 0 means the chapter leaves the role open, so the cards come up. Any other value goes
  // straight to the affection panel, and the way back from there leads to the detail, as no
  // SelectRole entry was pushed.
  if (row->RoleID == 0) {
    m_ViewStateStack.push(ENUM_MARCHINGSELK_VIEWSTATE::SelectRole);
    OpenMarchingSelkSelectRoleUIView();
    return;
  }
  ChooseRole(row->RoleID);
}

void UIMarchingSelkSystem::OpenMarchingSelkSelectRoleUIView() {
  UIMarchingSelkViewData view;
  view.ViewState = ENUM_MARCHINGSELK_VIEWSTATE::SelectRole;
  view.SelectRoleData.SelectRoleDataList = m_SelectRoleDataList;
  Show(std::move(view));
}

void UIMarchingSelkSystem::OnRoleClick(std::uint32_t roleid) { ChooseRole(roleid); }

// Both ways of settling the role end here, so the id and the name shown in the question stay in
// step.
void UIMarchingSelkSystem::ChooseRole(std::uint32_t roleid) {
  m_ResponseData.RoleId = roleid;
  m_ResponseData.RoleShowName = RoleShowName(roleid);
  OpenMarchingSelkFeelingUIView();
}

void UIMarchingSelkSystem::OpenMarchingSelkFeelingUIView() {
  UIMarchingSelkViewData view;
  view.ViewState = ENUM_MARCHINGSELK_VIEWSTATE::Feeling;
  Show(std::move(view));
  m_ViewStateStack.push(ENUM_MARCHINGSELK_VIEWSTATE::Feeling);
}

// The value comes from the chapter last tapped, while the word beside it is just for the confirm
// question; the flags carry the number alone.
void UIMarchingSelkSystem::OnMarchingSelkFeelingMaxClick() {
  m_ResponseData.FeelingValue = _maxFeelingValue;
  m_ResponseData.FeelingState = "高";
  SendData();
}

void UIMarchingSelkSystem::OnMarchingSelkFeelingMinClick() {
  m_ResponseData.FeelingValue = _minFeelingValue;
  m_ResponseData.FeelingState = "低";
  SendData();
}

// Builds the flags from the role and the affection, keeps a copy in m_pendingFlags and lets the
// confirm dialog carry the map itself. The start waits for the dialog's answer, so nothing is
// launched from here.
void UIMarchingSelkSystem::SendData() {
  std::map<std::string, int> flags;
  flags[std::string(GameSystemDefine::FLAG_ROLE)] = static_cast<int>(m_ResponseData.RoleId);
  const std::string feeling = GameCommonFunc::GetFeelingSelkFlagByRoleID(m_ResponseData.RoleId);
  // A role without an affection flag gets none, rather than a flag with no name.
  if (!feeling.empty()) flags[feeling] = m_ResponseData.FeelingValue;
  else Log::Error("[UIMarchingSelkSystem] Role {0} has no affection flag; only the role is stored", m_ResponseData.RoleId);
  m_pendingFlags = flags;
  GameCommonTextSystem* texts = GameRegistry::Get<GameCommonTextSystem>();
  if (!texts) {
    Log::Error("[UIMarchingSelkSystem] No confirm dialog to ask whether to start the chapter");
    return;
  }
  texts->ShowCommonUI(
      ENUM_COMMON_TEXTTYPE::MarchingConfirm, {},
      [](const std::string& text, const std::any&) {
        MarchingSystem* self = GameRegistry::Get<MarchingSystem>();
        return self ? self->Screen().SendDataInfoConvert(text) : text;
      },
      [](bool result, const std::any& data) {
        if (MarchingSystem* self = GameRegistry::Get<MarchingSystem>()) self->Screen().SendDataCallback(result, data);
      },
      std::move(flags));
}

std::string UIMarchingSelkSystem::SendDataInfoConvert(const std::string& text) const {
  return engine::Format(text, m_ResponseData.ChapterName, m_ResponseData.TitleName, m_ResponseData.RoleShowName,
                        m_ResponseData.FeelingState);
}

// A no leaves the stack and the choices as they are, so the player can pick again. The pointer
// form of any_cast gives null on another type instead of throwing, and then nothing starts.
void UIMarchingSelkSystem::SendDataCallback(bool result, const std::any& data) {
  if (!result) return;
  const auto* flags = std::any_cast<std::map<std::string, int>>(&data);
  if (flags) SendDataSuccessCallback(*flags);
}

// The world the player is in decides which transfer is used; in any other process neither is
// called. A name that was not entered is passed as an empty string.
void UIMarchingSelkSystem::SendDataSuccessCallback(const std::map<std::string, int>& flags) {
  IProcessTransfer* transfers = IProcessTransfer::Current();
  if (!transfers) {
    Log::Error("[UIMarchingSelkSystem] No process transfer to start the chapter");
    return;
  }
  const std::string name = _inputname.value_or("");
  const int process = CurrentProcessType();
  if (process == static_cast<int>(ENUM_PROCESSTYPE::HomeWorld))
    transfers->HomeTransferToDungeonByMarching(m_ResponseData.ScriptName, m_ResponseData.FuncName, flags, name);
  else if (process == static_cast<int>(ENUM_PROCESSTYPE::DramaWorld))
    transfers->DungeonTrasnferToDungeonByMarching(m_ResponseData.ScriptName, m_ResponseData.FuncName, flags, name);
}

// The record carries just the state and isReverse, with no list or detail data, so the form has to
// go by what the panel already holds. For Chapter, ChapterDetail, Feeling it pops Feeling and
// shows ChapterDetail. When the last entry goes, nothing is shown.
void UIMarchingSelkSystem::PopAndShowTop() {
  if (m_ViewStateStack.empty()) return;
  m_ViewStateStack.pop();
  if (m_ViewStateStack.empty()) return;
  UIMarchingSelkViewData view;
  view.isReverse = true;
  view.ViewState = m_ViewStateStack.top();
  Show(std::move(view));
}

// Leaves the screen altogether: the form is unloaded instead of being given a panel below.
void UIMarchingSelkSystem::CloseMarchingSelkChapterUIView() {
  if (!m_ViewStateStack.empty()) m_ViewStateStack.pop();
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ForceUnloadUI<UIMarchingSelk>();
}

void UIMarchingSelkSystem::CloseMarchingSelkChapterDetailUIView() { PopAndShowTop(); }
void UIMarchingSelkSystem::CloseMarchingSelkSelectRoleUIView() { PopAndShowTop(); }
void UIMarchingSelkSystem::CloseMarchingSelkFeelingUIView() { PopAndShowTop(); }

// The list is the lowest panel, so going back from it, or from an empty stack, unloads the form;
// from higher panels it takes one step down.
void UIMarchingSelkSystem::CloseMarchingSelkUI() {
  if (m_ViewStateStack.empty() || m_ViewStateStack.top() == ENUM_MARCHINGSELK_VIEWSTATE::Chapter) {
    CloseMarchingSelkChapterUIView();
    return;
  }
  PopAndShowTop();
}

void UIMarchingSelkSystem::OpenNameView() {
  if (NameInputSystem* names = NameInputSystem::Instance()) names->OpenUIByXJL();
  else Log::Error("[UIMarchingSelkSystem] No name input to open");
}

}  // namespace avg
