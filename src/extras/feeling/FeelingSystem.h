#pragma once
// The affection screen's entry point for the in-game menu. Built with the
// system manager after the data tables are read; reached as
// GameRegistry::Get<FeelingSystem>().
#include <cstdint>

#include "src/extras/feeling/FeelingSelkSystem.h"

namespace avg {

class FeelingSystem {
 public:
  int GetFeelingState() const { return m_FeelingSelkSystem.GetFeelingSelkState(); }
  void OpenFeelingUI() { m_FeelingSelkSystem.OpenSelectRoleUI(); }
  void OnRoleClick(std::uint32_t roleid) { m_FeelingSelkSystem.OpenFeelingUIByRoleID(roleid); }
  FeelingSelkSystem& Screen() { return m_FeelingSelkSystem; }

 private:
  FeelingSelkSystem m_FeelingSelkSystem;
};

}  // namespace avg
