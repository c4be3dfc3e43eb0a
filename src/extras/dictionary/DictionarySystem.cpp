/*
 * Builds the glossary's indexes from the tables and turns each player action into a page record
 * for the UICiDian form. InitGroupDicResoutceDic has to run first, since the pages, counts and
 * slider limits are read from its index of entry ids by type. Each action updates the selected
 * type, the window's start or the entry's state, then builds a record from that state and hands it
 * to Show. Names and texts come from the tables, the new and seen states from GameDataSystem.
 */
#include "src/extras/dictionary/DictionarySystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/Format.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/dictionary/UICiDian.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

constexpr std::string_view kNewLine = "\n";

// A highlight key is the word, "_" and the story script's number.
bool ScriptNumberParses(std::string_view key) {
  // The last "_" counts, so the word may contain some itself: "a_b_7" gives 7. "word_", "word_7x"
  // and a number too large for 32 bits are refused.
  const std::size_t at = key.rfind('_');
  if (at == std::string_view::npos || at + 1 >= key.size()) return false;
  const std::string_view number = key.substr(at + 1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
  return error == std::errc() && end == number.data() + number.size();
}

GameDataSystem* Data() { return GameRegistry::Get<GameDataSystem>(); }

}  // namespace

std::string DictionarySystem::LockedName() {
  std::string name = "?";
  for (int i = 1; i < 5; ++i) {
    name += kNewLine;
    name += '?';
  }
  return name;
}

void DictionarySystem::WarnOnce(const std::string& key, const std::string& line) {
  // insert reports whether the key was new, so the test and the record are one step.
  if (m_told.insert(key).second) Log::Warning("{0}", line);
}

void DictionarySystem::InitGroupDicResoutceDic() {
  // Emptied first, so that building again does not list each entry twice. Without the table
  // manager both indexes stay empty.
  m_GroupDicResourceDic.clear();
  m_DicScriptNameToIdDic.clear();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  for (const auto& [id, row] : db->DictionaryResourceDB.DataDictionary()) {
    m_GroupDicResourceDic[row.ListNum].push_back(row.id);
    // A text of one line is allowed, but the table's texts are written in
    // lines; one without any usually lost its breaks on the way.
    if (row.Content.str().find("#n") == std::string::npos)
      WarnOnce("content " + std::to_string(row.id),
               engine::Format("[DictionarySystem] The text of glossary entry {0} has no \"#n\" line break; it shows "
                              "as one line", row.id));
  }
  for (const auto& [id, row] : db->DicHighLightTextDB.DataDictionary()) {
    const std::string key = row.ScriptHighLightKey.str();
    if (!ScriptNumberParses(key))
      WarnOnce("key " + key,
               engine::Format("[DictionarySystem] The highlight key \"{0}\" does not end in \"_\" and a story script "
                              "number; no story line can name it", key));
    // A key with a bad ending is still stored after its warning. When two rows share a key, the
    // later one wins.
    m_DicScriptNameToIdDic.insert_or_assign(key, HighLightTextData{row.DicDataId, row.HighLightText.str()});
  }
}

HighLightTextData DictionarySystem::GetDicIdByScriptName(std::string_view key) const {
  auto it = m_DicScriptNameToIdDic.find(key);
  return it == m_DicScriptNameToIdDic.end() ? HighLightTextData{} : it->second;
}

std::vector<SingleDictionaryTypeData> DictionarySystem::GetDictionaryTypeData() const {
  std::vector<SingleDictionaryTypeData> tabs;
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return tabs;
  const GameDataSystem* data = Data();
  for (const auto& [id, row] : db->DictionaryTypeDB.DataDictionary()) {
    SingleDictionaryTypeData tab;
    tab.TypeID = row.id;
    tab.TypeName = row.TypeName.str();
    // A tab carries the new mark when at least one entry of its type is new, also one outside the
    // current window. Without game data no tab is marked.
    if (auto entries = m_GroupDicResourceDic.find(row.id); entries != m_GroupDicResourceDic.end() && data)
      tab.TypeIsHaveNew = std::any_of(entries->second.begin(), entries->second.end(),
                                      [data](std::uint32_t e) { return data->IsDictionaryNewItemUnlock(e); });
    tab.IsSelected = row.id == m_CurSelectTypeID;
    tabs.push_back(std::move(tab));
  }
  return tabs;
}

std::vector<SingleDictionaryData> DictionarySystem::GetDictionaryPageData(std::int32_t start) const {
  std::vector<SingleDictionaryData> page;
  auto entries = m_GroupDicResourceDic.find(m_CurSelectTypeID);
  if (entries == m_GroupDicResourceDic.end()) return page;
  const std::vector<std::uint32_t>& ids = entries->second;
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const GameDataSystem* data = Data();
  // The window never starts before the list nor reaches past its end.
  start = std::clamp(start, 0, MaxStart());
  // With 30 entries the last start is 19, so a request for 25 shows indexes 19 to 29. With 4
  // entries the start is 0 and 4 slots are filled.
  const std::size_t shown = std::min<std::size_t>(static_cast<std::size_t>(m_DicSingleDataMaxCount), ids.size());
  for (std::size_t i = 0; i < shown; ++i) {
    const std::size_t at = static_cast<std::size_t>(start) + i;
    if (at >= ids.size()) break;
    const std::uint32_t id = ids[at];
    const S_DictionaryResource_DB* row = db ? db->DictionaryResourceDB.GetData(id) : nullptr;
    // An id without a table row is left out, which makes the page shorter rather than leaving a
    // gap.
    if (!row) continue;
    SingleDictionaryData slot;
    slot.DicID = id;
    const bool isNew = data && data->IsDictionaryNewItemUnlock(id);
    const bool seen = data && data->IsDictionaryItemUnlock(id);
    // Either state unlocks the name, but only the new state sets the mark. Without game data each
    // entry counts as locked.
    if (isNew || seen) {
      slot.DicName = row->Name.str();
      slot.DicIsNew = isNew;
    } else {
      slot.DicName = LockedName();
    }
    page.push_back(std::move(slot));
  }
  return page;
}

std::int32_t DictionarySystem::GetCurPageMaxCount() const {
  auto entries = m_GroupDicResourceDic.find(m_CurSelectTypeID);
  return entries == m_GroupDicResourceDic.end() ? 0 : static_cast<std::int32_t>(entries->second.size());
}

// Never negative: a list shorter than the window gives 0, which also keeps the bounds of the
// clamps that use it in order.
std::int32_t DictionarySystem::MaxStart() const { return std::max(0, GetCurPageMaxCount() - m_DicSingleDataMaxCount); }

std::string DictionarySystem::ConvertContent(std::string_view content) {
  // The pop-up of the story converts its texts the same way.
  return TalkSystem::ConvertContent(content);
}

void DictionarySystem::Show(UIDictionaryViewData view) {
  // Copied before the record is moved into the form, and kept even when there is no form facade.
  m_lastView = view;
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UICiDian>(std::move(view));
  else Log::Error("[DictionarySystem] No form facade to show the glossary");
}

// The selected type is left alone, so the glossary reopens on the tab used last, but at its top.
void DictionarySystem::ShowDicUI() {
  m_CurPageIndex = 0;
  UIDictionaryViewData view;
  view.SingleDictionaryTypeDataList = GetDictionaryTypeData();
  view.SingleDictionaryDataList = GetDictionaryPageData(0);
  view.MaxListCount = GetCurPageMaxCount();
  view.CurSilderNumber = 0;
  Show(std::move(view));
}

void DictionarySystem::OnDicTypeClick(std::uint32_t type) {
  // Set before the record is built, because the page, the tabs and the count all read the selected
  // type.
  m_CurSelectTypeID = type;
  m_CurPageIndex = 0;
  UIDictionaryViewData view;
  view.SingleDictionaryDataList = GetDictionaryPageData(0);
  view.SingleDictionaryTypeDataList = GetDictionaryTypeData();
  view.MaxListCount = GetCurPageMaxCount();
  view.CurSilderNumber = 0;
  Show(std::move(view));
}

void DictionarySystem::OnSliderValueChange(float value) {
  // Truncated toward zero, and kept where a window of the list can start:
  // never before the first entry, never past the last full window.
  const float truncated = std::isfinite(value) ? std::trunc(value) : 0.0f;
  // With 30 entries 3.9 gives 3, -2.5 gives 0 and 40 gives 19. NaN and infinity were already
  // turned into 0, since converting them to an integer is undefined.
  const float clamped = std::clamp(truncated, 0.0f, static_cast<float>(MaxStart()));
  m_CurPageIndex = static_cast<std::int32_t>(clamped);
  UIDictionaryViewData view;
  view.SingleDictionaryDataList = GetDictionaryPageData(m_CurPageIndex);
  // The tab list is left unset here: moving the window changes neither the selection nor a new
  // mark, so the tabs on screen stay.
  view.MaxListCount = GetCurPageMaxCount();
  view.CurSilderNumber = m_CurPageIndex;
  Show(std::move(view));
}

void DictionarySystem::OnSingleDicClick(std::uint32_t id) {
  GameDataSystem* data = Data();
  // A locked entry ends here, with no state changed and no page shown.
  if (!data || (!data->IsDictionaryItemUnlock(id) && !data->IsDictionaryNewItemUnlock(id))) return;
  // Done before the page and the tabs are built, so the same refresh already shows the entry
  // without its new mark, and the tab too if it was the last new one.
  data->TransferDictionaryNewItemToItem(id);
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_DictionaryResource_DB* row = db ? db->DictionaryResourceDB.GetData(id) : nullptr;
  if (!row) return;
  UIDictionaryViewData view;
  view.DetailViewdata = UIDictionaryDetailViewData{row->Title.str(), ConvertContent(row->Content.str()), row->PicName.str()};
  // The window's start is kept, so the list behind the detail does not jump.
  view.SingleDictionaryDataList = GetDictionaryPageData(m_CurPageIndex);
  view.SingleDictionaryTypeDataList = GetDictionaryTypeData();
  view.MaxListCount = GetCurPageMaxCount();
  view.CurSilderNumber = m_CurPageIndex;
  Show(std::move(view));
}

}  // namespace avg
