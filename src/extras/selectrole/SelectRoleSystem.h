#pragma once
// The shared role selection: shows role cards, remembers which handler a
// card tap and a back-out go to, and forwards the taps. It knows nothing of
// what the calling screen does with the chosen role.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace avg {

// One role card.
struct SingleSelectRoleData {
  std::string RolePicName;
  std::uint32_t RoleID = 0;
  // Lock state: a bool false shows the card's lock mask, true hides it;
  // anything else is no lock state.
  std::any data;
};

struct SelectRoleViewData {
  std::vector<SingleSelectRoleData> SelectRoleDataList;
  std::function<void()> OnUIBackClickHandle;
  std::function<void(std::uint32_t)> OnSingleSelectRoleClickHandle;
};

class SelectRoleSystem {
 public:
  // The table's roles with indexes 0 to maxrolenum inclusive.
  void ShowUI(std::function<void(std::uint32_t)> roleclickhandle, std::function<void()> uibackhandle,
              int maxrolenum);
  void ShowUI(std::function<void(std::uint32_t)> roleclickhandle, std::function<void()> uibackhandle,
              std::vector<SingleSelectRoleData> rolelist);
  std::vector<SingleSelectRoleData> GetSelectRoleList() const;
  void SingleSelectRoleClick(std::uint32_t roleid);
  // The back key on the selection form: the back handler runs once.
  void CloseUI();
  void SetSelectAction(std::function<void(std::uint32_t)> handle) { OnSingleSelectRoleClick = std::move(handle); }

 private:
  std::function<void(std::uint32_t)> OnSingleSelectRoleClick;
  std::function<void()> OnUIBackClick;
};

}  // namespace avg
