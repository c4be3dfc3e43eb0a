#pragma once
// The movie gallery: every movie of the gallery's movie table as a cell;
// movies the player has seen play full screen when tapped and stop with a
// tap, the others show the locked picture "null" and ignore taps.
#include <cstdint>
#include <string>
#include <vector>

namespace avg {

struct AppreciateMovieSingleData {
  std::string IconName;
  std::string IconPressName;
  bool IsUnlock = false;
  // The movie file for the movie player; empty for a locked cell.
  std::string MoviePath;
  std::uint32_t id = 0;
};

struct UIAppreciateMovieViewData {
  std::vector<AppreciateMovieSingleData> MovieDataList;
};

class AppreciateMovieSystem {
 public:
  AppreciateMovieSystem();

  void OpenUIView();
  std::vector<AppreciateMovieSingleData> SubDataList() const;
  void OnChangeValue(std::int32_t value);
  void RefreshUIView() {}
  void OnMovieIconClick(std::uint32_t) {}

 private:
  void InitAppreciateMovieList();

  std::int32_t m_MaxCount = 8;
  std::int32_t m_CurSliderValue = 0;
  std::vector<AppreciateMovieSingleData> m_MovieDataList;
};

}  // namespace avg
