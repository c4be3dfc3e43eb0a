#pragma once
// Owner of the main data: what the game keeps across plays and save slots.
// So far only the unlock lists, kept in memory; the main data file comes
// with the persistent store.
#include <cstdint>
#include <vector>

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
};

}  // namespace avg
