/*
 * Declares the selection form and the view model of one card. The form owns its view models and
 * reuses them by position, so a card can stand for different roles over time, and its SetData
 * replaces whatever it showed before.
 */
#pragma once
// The role selection form: a scrolling row of role cards made from the
// card template and reused by position, and a back button.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/extras/ExtrasForms.h"
#include "src/extras/selectrole/SelectRoleSystem.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
}  // namespace engine

namespace avg {

class SingleSelectRoleViewModel {
 public:
  explicit SingleSelectRoleViewModel(engine::GameObject* card);
  void SetActive(bool b);
  void SetData(const SingleSelectRoleData& data);
  void OnBtnClick();
  engine::GameObject* Transf() const { return _transf.Get(); }
  engine::GameObject* Mask() const { return maskTransf.Get(); }

 private:
  engine::Ref<engine::GameObject> _transf;
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Image> sc;
  engine::Ref<engine::GameObject> maskTransf;
  // The card's own copy of its entry; a later tap reads RoleID from it, after the view data may
  // have changed.
  SingleSelectRoleData m_data;
  PictureRequests m_requests;
};

class UISelectRole : public BaseUIForm {
 public:
  std::optional<std::vector<std::string>> GetPreLoadList() const override {
    // The same bundle path as kRoleBundle in the source file, from which the cards load their
    // pictures; the two have to change together.
    return std::vector<std::string>{"image/ui/selectrole/role"};
  }
  void Collect() override;
  void Display() override;
  void Redisplay() override;
  void RefreshView(const SelectRoleViewData* view);
  void BackBuuton();

  const std::vector<std::unique_ptr<SingleSelectRoleViewModel>>& Cards() const { return _SelectRoleModelList; }

 private:
  engine::Ref<engine::GameObject> SeletList;
  engine::Ref<engine::GameObject> RoleOb;
  engine::Ref<engine::Button> BackButton;
  // Held by pointer because each view model's click handler captures its address, which must
  // survive the vector growing. Cards beyond the current entries stay in the list, hidden.
  std::vector<std::unique_ptr<SingleSelectRoleViewModel>> _SelectRoleModelList;
  engine::Ref<engine::ScrollRect> selectroleScrollRect;
  std::function<void()> m_BackClick;
};

}  // namespace avg
