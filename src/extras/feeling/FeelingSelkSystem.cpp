/*
 * Builds two things from the data tables at construction: a lookup from role and affection value
 * to icon names, and the list of role cards. OpenSelectRoleUI then derives the unlocked list from
 * the main data flags, marks the cards from it and opens the role selection. ViewFor accepts only
 * roles in that unlocked list, so UpdateUnLockList must have run before a role can be shown. The
 * left and right steps walk the same list through m_Index.
 */
#include "src/extras/feeling/FeelingSelkSystem.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "src/assets/GameSystemDefine.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/feeling/FeelingSelkSelectRoleSystem.h"
#include "src/extras/feeling/uifeelingselk.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/GameCommonFunc.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

// The role card row the chapter and affection screens leave out.
constexpr std::uint32_t kHiddenRoleRow = 13;

// Roster flags of route characters 1 to 12, in order.
constexpr std::array<std::string_view, 12> kRoster = {
    GameSystemDefine::FLAG_FEELING_GARV_UNLOCK, GameSystemDefine::FLAG_FEELING_ZUB_UNLOCK,
    GameSystemDefine::FLAG_FEELING_VYX_UNLOCK,  GameSystemDefine::FLAG_FEELING_LUSK_UNLOCK,
    GameSystemDefine::FLAG_FEELING_FENK_UNLOCK, GameSystemDefine::FLAG_FEELING_CUVE_UNLOCK,
    GameSystemDefine::FLAG_FEELING_JOM_UNLOCK,  GameSystemDefine::FLAG_FEELING_TOLV_UNLOCK,
    GameSystemDefine::FLAG_FEELING_WOV_UNLOCK,  GameSystemDefine::FLAG_FEELING_QOX_UNLOCK,
    GameSystemDefine::FLAG_FEELING_WESP_UNLOCK, GameSystemDefine::FLAG_FEELING_QIRN_UNLOCK};

// Any of these roles' flags opens all of them, in this order.
constexpr std::array<std::uint32_t, 7> kSharedRoute = {5, 1, 2, 3, 7, 4, 6};
// Each of these only by its own flag, in this order.
constexpr std::array<std::uint32_t, 5> kOwnRoute = {10, 11, 12, 9, 8};

// Role ids count from 1 and kRoster from 0, so role 1 reads entry 0 and role 12 reads entry 11. An
// id of 0 or above 12, a missing GameDataSystem, or a flag value other than 1 counts as locked.
bool RosterSet(std::uint32_t roleid) {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  if (!data || roleid < 1 || roleid > kRoster.size()) return false;
  return data->GetMainDataFlag(kRoster[roleid - 1]) == 1;
}

}  // namespace

// The constructor is the only caller of both steps, so DB_Manager must be registered with its
// tables filled before this object is built; otherwise the lookup and the card list stay empty.
FeelingSelkSystem::FeelingSelkSystem() {
  InitData();
  InitRoleList();
}

void FeelingSelkSystem::InitData() {
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  for (const auto& [id, row] : db->FeelingSelkDB.DataDictionary()) {
    // One record is shared by the whole range of the row: a row from 3 to 5 adds the keys 3, 4 and
    // 5, all pointing to the same icon names. Where two rows of a role overlap, the one visited
    // later wins.
    auto value = std::make_shared<FeelingSelkValue>(FeelingSelkValue{row.FlowerIconName.str(), row.TreeIconName.str()});
    auto& values = m_FeelingSelkDic[row.RoleID];
    // Both ends are included. The 64-bit counter can step past the largest 32-bit value, so the
    // loop still ends when the maximum is that value. A minimum above the maximum adds nothing.
    for (std::int64_t v = row.MinFeelingValue; v <= row.MaxFeelingValue; ++v) values[static_cast<std::int32_t>(v)] = value;
  }
}

void FeelingSelkSystem::InitRoleList() {
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return;
  // The filter tests the row's key, while the card carries the row's roleid. The empty last field
  // is set later by UpdateRoleList.
  for (const auto& [id, row] : db->SelectRoleDB.DataDictionary())
    if (id != kHiddenRoleRow) m_SelectRoleDataList.push_back(SingleSelectRoleData{row.RolePicName.str(), row.roleid, {}});
}

int FeelingSelkSystem::GetFeelingSelkState() const {
  for (std::uint32_t role = 1; role <= kRoster.size(); ++role)
    if (RosterSet(role)) return 1;
  return 0;
}

void FeelingSelkSystem::OpenSelectRoleUI() {
  // The order matters: the cards are compared with the unlocked list, so it must be rebuilt first,
  // and the marks must be set before the cards are handed on. UpdateUnLockList ignores its
  // argument.
  UpdateUnLockList(0);
  UpdateRoleList();
  if (auto* select = GameRegistry::Get<FeelingSelkSelectRoleSystem>()) select->OpenUIView(m_SelectRoleDataList);
  else Log::Error("[FeelingSelkSystem] No role selection for the affection screen");
}

// Rebuilds the list from nothing and puts m_Index back to 0, since an old position could point
// past the end or at another role. With only the flags of roles 2 and 9 set, the list becomes 5,
// 1, 2, 3, 7, 4, 6, 9.
void FeelingSelkSystem::UpdateUnLockList(std::uint32_t) {
  m_UnLockRoleList.clear();
  m_Index = 0;
  if (std::any_of(kSharedRoute.begin(), kSharedRoute.end(), RosterSet))
    m_UnLockRoleList.insert(m_UnLockRoleList.end(), kSharedRoute.begin(), kSharedRoute.end());
  for (std::uint32_t role : kOwnRoute)
    if (RosterSet(role)) m_UnLockRoleList.push_back(role);
}

void FeelingSelkSystem::UpdateRoleList() {
  for (SingleSelectRoleData& card : m_SelectRoleDataList)
    card.data = std::find(m_UnLockRoleList.begin(), m_UnLockRoleList.end(), card.RoleID) != m_UnLockRoleList.end();
}

std::optional<UIFeelingSelkViewData> FeelingSelkSystem::ViewFor(std::uint32_t roleid) const {
  // Each check from here on refuses with nullopt: a locked role, a role without icon rows, no flag
  // name, a flag the save data does not hold, or a value outside the role's ranges.
  if (std::find(m_UnLockRoleList.begin(), m_UnLockRoleList.end(), roleid) == m_UnLockRoleList.end()) return std::nullopt;
  auto values = m_FeelingSelkDic.find(roleid);
  if (values == m_FeelingSelkDic.end()) return std::nullopt;
  const std::string flag = GameCommonFunc::GetFeelingSelkFlagByRoleID(roleid);
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  if (flag.empty() || !data || !data->HasSaveDataContainsFlag(flag)) return std::nullopt;
  auto value = values->second.find(data->GetSaveDataFlag(flag));
  if (value == values->second.end() || !value->second) return std::nullopt;
  UIFeelingSelkViewData view;
  view.TreeImgName = value->second->TreeIconID;
  view.LoveImgName = value->second->FlowerIconID;
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  // This row is optional. Without it the picture and name strings stay empty and the position and
  // size stay 0, but the tree and love emblem are still returned.
  if (const S_FeelingSelkRole_DB* row = db ? db->FeelingSelkRoleDB.GetData(roleid) : nullptr) {
    view.CharaImgName = row->RoleIconName.str();
    view.RoleNameImgName = row->RoleNameImg.str();
    view.RoleIconPosX = static_cast<float>(row->RoleIconPosX);
    view.RoleIconPosY = static_cast<float>(row->RoleIconPosY);
    view.RoleIconScaleX = static_cast<float>(row->RoleIconWidth);
    view.RoleIconScaleY = static_cast<float>(row->RoleIconHeight);
  }
  return view;
}

void FeelingSelkSystem::OpenFeelingUIByRoleID(std::uint32_t roleid) {
  std::optional<UIFeelingSelkViewData> view = ViewFor(roleid);
  if (!view) return;
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<uifeelingselk>(std::move(*view));
}

void FeelingSelkSystem::OnLeftClick() {
  if (m_UnLockRoleList.empty()) return;
  // Wraps at the front: with 8 unlocked roles, index 0 becomes -1 and then 7. The index is signed
  // so that the step below 0 can be seen.
  if (--m_Index < 0) m_Index = static_cast<std::int32_t>(m_UnLockRoleList.size()) - 1;
  OpenFeelingUIByRoleID(m_UnLockRoleList[static_cast<std::size_t>(m_Index)]);
}

void FeelingSelkSystem::OnRightClick() {
  if (m_UnLockRoleList.empty()) return;
  // Wraps at the end: with 8 unlocked roles, index 7 becomes 8 and then 0.
  if (++m_Index >= static_cast<std::int32_t>(m_UnLockRoleList.size())) m_Index = 0;
  OpenFeelingUIByRoleID(m_UnLockRoleList[static_cast<std::size_t>(m_Index)]);
}

}  // namespace avg
