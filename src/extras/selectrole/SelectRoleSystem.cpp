/*
 * Gathers role cards from the table or takes them from the caller, hands them to the selection
 * form, and keeps the caller's two handlers. Card taps come back through SingleSelectRoleClick and
 * may repeat, while CloseUI uses up the back handler and drops the tap handler.
 */
#include "src/extras/selectrole/SelectRoleSystem.h"

#include "src/assets/tables/DB_Manager.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/extras/selectrole/UISelectRole.h"
#include "src/ui/UIComponent.h"

namespace avg {

std::vector<SingleSelectRoleData> SelectRoleSystem::GetSelectRoleList() const {
  std::vector<SingleSelectRoleData> list;
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) return list;
  for (const auto& [id, row] : db->SelectRoleDB.DataDictionary())
    list.push_back(SingleSelectRoleData{row.RolePicName.str(), row.roleid, {}});
  return list;
}

void SelectRoleSystem::ShowUI(std::function<void(std::uint32_t)> roleclickhandle, std::function<void()> uibackhandle,
                              int maxrolenum) {
  std::vector<SingleSelectRoleData> all = GetSelectRoleList();
  std::vector<SingleSelectRoleData> shown;
  // With maxrolenum 2 and five rows, rows 0, 1 and 2 are shown; with -1 none are.
  for (int i = 0; i <= maxrolenum && i < static_cast<int>(all.size()); ++i)
    shown.push_back(std::move(all[static_cast<std::size_t>(i)]));
  ShowUI(std::move(roleclickhandle), std::move(uibackhandle), std::move(shown));
}

void SelectRoleSystem::ShowUI(std::function<void(std::uint32_t)> roleclickhandle, std::function<void()> uibackhandle,
                              std::vector<SingleSelectRoleData> rolelist) {
  OnSingleSelectRoleClick = std::move(roleclickhandle);
  // Copied here because the form needs its own handler too; the move into the view below must come
  // after this.
  OnUIBackClick = uibackhandle;
  SelectRoleViewData view;
  view.OnUIBackClickHandle = std::move(uibackhandle);
  view.SelectRoleDataList = std::move(rolelist);
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ShowUIForms<UISelectRole>(std::move(view));
  else Log::Error("[SelectRoleSystem] No form facade to show the role selection");
}

void SelectRoleSystem::SingleSelectRoleClick(std::uint32_t roleid) {
  if (OnSingleSelectRoleClick) OnSingleSelectRoleClick(roleid);
}

void SelectRoleSystem::CloseUI() {
  OnSingleSelectRoleClick = nullptr;
  if (!OnUIBackClick) return;
  // Taken out and cleared before the call, because the handler may open the selection again
  // through ShowUI, and clearing afterwards would wipe the new handler.
  std::function<void()> back = std::move(OnUIBackClick);
  OnUIBackClick = nullptr;
  back();
}

}  // namespace avg
