#pragma once
// The music gallery: the gallery's music table in a window of 8 slots moved
// by a slider. Heard pieces show their name, the others "？？？？？？"; a
// first tap selects a slot, a second tap on it plays the piece, looping.
#include <cstdint>
#include <string>
#include <vector>

namespace avg {

struct AppreciateMusicSingleData {
  std::uint32_t id = 0;
  std::string MusicName;
};

struct UIAppreciateMusicViewData {
  std::vector<AppreciateMusicSingleData> DataList;
  std::string MusicIcon;
  std::uint32_t SelectID = 0;
  std::int32_t SliderMaxValue = 0;
  std::int32_t SliderMinValue = 0;
  std::int32_t SliderCurValue = 0;
};

class AppreciateMusicSystem {
 public:
  AppreciateMusicSystem();

  void OpenUIView();
  void OnChangeValue(std::int32_t startIndex);
  void OnMusicSingleClick(std::uint32_t dataid);
  void RefreshUIView();
  std::vector<AppreciateMusicSingleData> SubDataList(std::int32_t startIndex) const;
  void CloseUI();

  std::int32_t MaxSliderValue() const { return m_MaxSliderValue; }
  std::int32_t MinSliderValue() const { return m_MinSliderValue; }
  std::int32_t CurSliderValue() const { return m_CurSliderValue; }
  std::uint32_t SelectID() const { return m_SelectID; }

 private:
  void InitMusicDataList();
  UIAppreciateMusicViewData PageData(bool withSelection) const;
  void Show(UIAppreciateMusicViewData view);

  std::vector<AppreciateMusicSingleData> m_MusicDataList;
  std::int32_t m_MaxCount = 8;
  std::int32_t m_MinSliderValue = 0;
  std::int32_t m_MaxSliderValue = 0;
  std::int32_t m_CurSliderValue = 0;
  std::uint32_t m_SelectID = 0;
};

}  // namespace avg
