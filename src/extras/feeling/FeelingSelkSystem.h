#pragma once
// The affection screen's logic: which route characters the roster flags
// unlock, their role cards with lock marks for the shared role selection,
// and, for an unlocked character whose affection flag the running play
// holds, the tree, love emblem, picture and name of that affection value.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "src/extras/selectrole/SelectRoleSystem.h"

namespace avg {

struct FeelingSelkValue {
  std::string FlowerIconID;
  std::string TreeIconID;
};

struct UIFeelingSelkViewData {
  std::string TreeImgName;
  std::string CharaImgName;
  std::string LoveImgName;
  std::string RoleNameImgName;
  float RoleIconPosX = 0, RoleIconPosY = 0;
  float RoleIconScaleX = 0, RoleIconScaleY = 0;
};

class FeelingSelkSystem {
 public:
  FeelingSelkSystem();

  // 1 while any roster flag is set, else 0.
  int GetFeelingSelkState() const;
  void OpenSelectRoleUI();
  void OpenFeelingUIByRoleID(std::uint32_t roleid);
  void UpdateUnLockList(std::uint32_t roleid);
  void UpdateRoleList();
  void OnLeftClick();
  void OnRightClick();
  // The record the screen would show for the role, or none when it refuses.
  std::optional<UIFeelingSelkViewData> ViewFor(std::uint32_t roleid) const;

  const std::vector<std::uint32_t>& UnLockRoles() const { return m_UnLockRoleList; }
  const std::vector<SingleSelectRoleData>& RoleCards() const { return m_SelectRoleDataList; }

 private:
  void InitData();
  void InitRoleList();

  std::map<std::uint32_t, std::map<std::int32_t, std::shared_ptr<FeelingSelkValue>>> m_FeelingSelkDic;
  std::vector<std::uint32_t> m_UnLockRoleList;
  std::vector<SingleSelectRoleData> m_SelectRoleDataList;
  std::int32_t m_Index = 0;
};

}  // namespace avg
