/*
 * Builds the pages of the music gallery and decides what a tap on a slot does. The constructor
 * copies the music table into a list once, and the slider range is derived from that list's
 * length. The slider's start index and the selected id are the only state that changes afterwards.
 * Opening, sliding and selecting each assemble fresh view data and hand it to the form through
 * Show, so the form never reads the list itself.
 */
#include "src/extras/appreciate/AppreciateMusicSystem.h"

#include <algorithm>

#include "src/assets/tables/DB_Manager.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/appreciate/ExtrasSound.h"
#include "src/extras/appreciate/UIAppreciateMusic.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {
constexpr const char* kLockedName = "？？？？？？";
}  // namespace

AppreciateMusicSystem::AppreciateMusicSystem() {
  m_MaxCount = 8;
  // The list has to be filled before the slider range is computed from its size. With 20 rows the
  // last start index is 20 - 8 = 12, which shows rows 12 to 19.
  InitMusicDataList();
  m_MinSliderValue = 0;
  // A list shorter than the window has nothing to slide: the range stays 0..0.
  m_MaxSliderValue = std::max(0, static_cast<std::int32_t>(m_MusicDataList.size()) - m_MaxCount);
  m_SelectID = 0;
}

void AppreciateMusicSystem::InitMusicDataList() {
  m_MusicDataList.clear();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  // Without the table manager the list stays empty, which gives empty pages and a 0..0 range.
  if (!db) return;
  for (const auto& [id, row] : db->AppreciateMusicDB.DataDictionary())
    m_MusicDataList.push_back(AppreciateMusicSingleData{row.id, row.MusicName.str()});
}

std::vector<AppreciateMusicSingleData> AppreciateMusicSystem::SubDataList(std::int32_t startIndex) const {
  std::vector<AppreciateMusicSingleData> list;
  const std::int32_t count = static_cast<std::int32_t>(m_MusicDataList.size());
  // An empty list also ends here, since start 0 is already not below a count of 0.
  if (startIndex < 0 || startIndex >= count) return list;
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  // The last page may be short: with 5 rows and start 0, end is min(8, 5) = 5.
  const std::int32_t end = std::min(startIndex + m_MaxCount, count);
  for (std::int32_t i = startIndex; i < end; ++i) {
    const AppreciateMusicSingleData& piece = m_MusicDataList[static_cast<std::size_t>(i)];
    // When no game data is registered, the piece counts as unheard and its name is masked.
    const bool heard = data && data->IsBGMUnlock(piece.id);
    list.push_back(AppreciateMusicSingleData{piece.id, heard ? piece.MusicName : std::string(kLockedName)});
  }
  return list;
}

UIAppreciateMusicViewData AppreciateMusicSystem::PageData(bool withSelection) const {
  UIAppreciateMusicViewData view;
  view.DataList = SubDataList(m_CurSliderValue);
  view.SliderMinValue = m_MinSliderValue;
  view.SliderMaxValue = m_MaxSliderValue;
  view.SliderCurValue = m_CurSliderValue;
  // Without a selection the view keeps SelectID 0 and an empty MusicIcon, as it does when the
  // selected id has no table row.
  if (withSelection) {
    DB_Manager* db = GameRegistry::Get<DB_Manager>();
    if (const S_AppreciateMusic_DB* row = db ? db->AppreciateMusicDB.GetData(m_SelectID) : nullptr) {
      view.MusicIcon = row->MusicIcon;
      view.SelectID = m_SelectID;
    }
  }
  return view;
}

void AppreciateMusicSystem::Show(UIAppreciateMusicViewData view) {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UIAppreciateMusic>(std::move(view));
  else Log::Error("[AppreciateMusicSystem] No form facade to show the music gallery");
}

void AppreciateMusicSystem::OpenUIView() {
  m_CurSliderValue = 0;
  Show(PageData(false));
}

void AppreciateMusicSystem::OnChangeValue(std::int32_t startIndex) {
  m_CurSliderValue = startIndex;
  Show(PageData(true));
}

void AppreciateMusicSystem::RefreshUIView() { Show(PageData(true)); }

void AppreciateMusicSystem::OnMusicSingleClick(std::uint32_t dataid) {
  if (dataid != m_SelectID) {
    m_SelectID = dataid;
    RefreshUIView();
    return;
  }
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_AppreciateMusic_DB* row = db ? db->AppreciateMusicDB.GetData(dataid) : nullptr;
  // An unheard piece can be selected, but a second tap on it leaves the current music running,
  // because this check comes before StopMusic.
  if (!row || !data || !data->IsBGMUnlock(dataid)) return;
  StopMusic();
  PlayMusic(row->MusicResourcesName);
}

void AppreciateMusicSystem::CloseUI() {
  StopMusic();
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ForceUnloadUI<UIAppreciateMusic>();
}

}  // namespace avg
