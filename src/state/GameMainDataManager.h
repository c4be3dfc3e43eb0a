#pragma once
// Owner of the main data: what the game keeps across plays and save slots.
// So far the unlock lists, the main flags, the slot summaries and the
// player's name, kept in memory; the main data file comes with the
// persistent store.
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "src/state/GameSaveShowData.h"

namespace avg {

class GameMainDataManager {
 public:
  // Each unlock appends the id once; the tests read the lists.
  void UnlockBGM(std::uint32_t id) { AddOnce(m_unlockBgmList, id); }
  bool isBGMUnlock(std::uint32_t id) const { return Contains(m_unlockBgmList, id); }
  void UnlockMovie(std::uint32_t id) { AddOnce(m_unlockMovieList, id); }
  bool IsMovieUnlock(std::uint32_t id) const { return Contains(m_unlockMovieList, id); }

  const std::vector<std::uint32_t>& UnlockBgmList() const { return m_unlockBgmList; }
  const std::vector<std::uint32_t>& UnlockMovieList() const { return m_unlockMovieList; }

  static constexpr int kSaveSlotCount = 100;
  // Slot `index`'s summary, stamped with its index; an index outside the
  // slots is ignored.
  void AddSaveInfo(int index, GameSaveShowData showdata) {
    if (index < 0 || index >= kSaveSlotCount) return;
    showdata.Index = index;
    m_saveDataNameList[static_cast<std::size_t>(index)] = std::move(showdata);
  }
  // None for an empty slot or an index outside 0 to 99.
  std::optional<GameSaveShowData> GetSaveInfo(int index) const {
    if (index < 0 || index >= kSaveSlotCount) return std::nullopt;
    return m_saveDataNameList[static_cast<std::size_t>(index)];
  }

  // The main flags shared with the story scripts.
  std::map<std::string, int> FlagDic;
  // The protagonist's name the player entered; empty until entered.
  std::string PlayerName;

 private:
  static bool Contains(const std::vector<std::uint32_t>& list, std::uint32_t id) {
    for (std::uint32_t v : list)
      if (v == id) return true;
    return false;
  }
  static void AddOnce(std::vector<std::uint32_t>& list, std::uint32_t id) {
    if (!Contains(list, id)) list.push_back(id);
  }

  std::vector<std::uint32_t> m_unlockMovieList;
  std::vector<std::uint32_t> m_unlockBgmList;
  std::array<std::optional<GameSaveShowData>, kSaveSlotCount> m_saveDataNameList;
};

}  // namespace avg
