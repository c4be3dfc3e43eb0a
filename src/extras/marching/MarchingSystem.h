#pragma once
// The chapter screen's entry point for the title, the in-game menu, the back
// key, the name input and the form: each operation goes to the screen's
// logic (UIMarchingSelkSystem). Built with the system manager after the data
// tables are read; reached as GameRegistry::Get<MarchingSystem>().
#include <cstdint>
#include <string>

#include "src/extras/marching/UIMarchingSelkSystem.h"

namespace avg {

class MarchingSystem {
 public:
  // Opens the chapter list, only while the screen is unlocked.
  void StartOpenUIView() {
    if (m_MarchingSelkSystem.IsMarchingUnlock()) m_MarchingSelkSystem.StartOpenUIView();
  }
  bool GetMarchingLockState() const { return m_MarchingSelkSystem.IsMarchingUnlock(); }
  void OnMarchingSelkChapterSliderValueChanged(float value) { m_MarchingSelkSystem.OnChapterSliderValueChange(value); }
  void OnChapterItemClick(std::uint32_t detailid) { m_MarchingSelkSystem.OnChapterItemClick(detailid); }
  void OnMarchingSelkRoleIconClick() { m_MarchingSelkSystem.OnMarchingSelkRoleIconClick(); }
  void OnRoleClick(std::uint32_t roleid) { m_MarchingSelkSystem.OnRoleClick(roleid); }
  void OnMarchingSelkFeelingMaxClick() { m_MarchingSelkSystem.OnMarchingSelkFeelingMaxClick(); }
  void OnMarchingSelkFeelingMinClick() { m_MarchingSelkSystem.OnMarchingSelkFeelingMinClick(); }
  void CloseMarchingSelkChapterUIView() { m_MarchingSelkSystem.CloseMarchingSelkChapterUIView(); }
  void CloseMarchingSelkChapterDetailUIView() { m_MarchingSelkSystem.CloseMarchingSelkChapterDetailUIView(); }
  void CloseMarchingSelkSelectRoleUIView() { m_MarchingSelkSystem.CloseMarchingSelkSelectRoleUIView(); }
  void CloseMarchingSelkFeelingUIView() { m_MarchingSelkSystem.CloseMarchingSelkFeelingUIView(); }
  void CloseMarchingSelkUI() { m_MarchingSelkSystem.CloseMarchingSelkUI(); }
  void OpenNameInput() { m_MarchingSelkSystem.OpenNameView(); }
  void SetInputName(std::string name) { m_MarchingSelkSystem.SetInputName(std::move(name)); }
  void OnLuochaduMaxClick() {}
  void OnLuochaduMinClilck() {}

  UIMarchingSelkSystem& Screen() { return m_MarchingSelkSystem; }
  const UIMarchingSelkSystem& Screen() const { return m_MarchingSelkSystem; }

 private:
  UIMarchingSelkSystem m_MarchingSelkSystem;
};

}  // namespace avg
