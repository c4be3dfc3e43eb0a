/*
 * Builds the movie gallery's cells in two stages. The constructor joins the gallery table with the
 * movie table once, and each opening of the view derives a fresh list from that, masked by what
 * the player has unlocked.
 */
#include "src/extras/appreciate/AppreciateMovieSystem.h"

#include "src/assets/tables/DB_Manager.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/appreciate/UIAppreciateMovie.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {
// The name of the locked picture in the movie icon bundle.
constexpr const char* kLocked = "null";
}  // namespace

AppreciateMovieSystem::AppreciateMovieSystem() { InitAppreciateMovieList(); }

void AppreciateMovieSystem::InitAppreciateMovieList() {
  (void)m_MaxCount;
  (void)m_CurSliderValue;
  m_MovieDataList.clear();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  for (const auto& [id, row] : db->AppreciateMovieDB.DataDictionary()) {
    AppreciateMovieSingleData entry;
    entry.id = row.MovieID;
    entry.IconName = row.PicOnName;
    entry.IconPressName = row.PicOffName;
    // A movie without a row keeps its cell, with an empty path, so the gallery's layout does not
    // shift.
    if (const S_MovieResource_DB* movie = db->MovieResourceDB.GetData(row.MovieID)) entry.MoviePath = movie->MoviePath;
    else Log::Error("[AppreciateMovieSystem] Gallery movie {0} names movie {1}, which has no row", id, row.MovieID);
    m_MovieDataList.push_back(std::move(entry));
  }
}

std::vector<AppreciateMovieSingleData> AppreciateMovieSystem::SubDataList() const {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  std::vector<AppreciateMovieSingleData> list;
  for (const AppreciateMovieSingleData& movie : m_MovieDataList) {
    AppreciateMovieSingleData entry;
    // Asked on every call, so new unlocks show at the next opening. Without a GameDataSystem each
    // cell counts as locked.
    entry.IsUnlock = data && data->IsMovieUnlock(movie.id);
    if (entry.IsUnlock) {
      entry.IconName = movie.IconName;
      entry.IconPressName = movie.IconPressName;
      entry.MoviePath = movie.MoviePath;
    } else {
      // A locked cell carries no movie path, only the locked picture for both button states.
      entry.IconName = entry.IconPressName = kLocked;
    }
    list.push_back(std::move(entry));
  }
  return list;
}

void AppreciateMovieSystem::OpenUIView() {
  UIAppreciateMovieViewData view;
  view.MovieDataList = SubDataList();
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UIAppreciateMovie>(std::move(view));
  else Log::Error("[AppreciateMovieSystem] No form facade to show the movie gallery");
}

// The value itself is ignored; any change simply shows the whole list again.
void AppreciateMovieSystem::OnChangeValue(std::int32_t) { OpenUIView(); }

}  // namespace avg
