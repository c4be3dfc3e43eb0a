/*
 * Fills the role selection form with cards and passes taps on. Collect finds the template's parts
 * once, then Display and Redisplay read the form's data and let RefreshView match the cards to the
 * entries. Each card loads its picture asynchronously through a callback and reports a tap to
 * SelectRoleSystem, which knows the calling screen's handler. The back button runs the handler
 * that came with the view data.
 */
#include "src/extras/selectrole/UISelectRole.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/core/GameRegistry.h"
#include "src/ui/FormParts.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

constexpr FormParts kParts{.missingChild = "[UISelectRole] The template has no \"{0}\"",
                           .missingPart = "[UISelectRole] \"{0}\" lacks the part the form needs"};
constexpr const char* kRoleBundle = "image/ui/selectrole/role";

}  // namespace

SingleSelectRoleViewModel::SingleSelectRoleViewModel(engine::GameObject* card) : _transf(card) {
  btn = engine::Ref<engine::Button>(card->GetComponent<engine::Button>());
  sc = engine::Ref<engine::Image>(card->GetComponent<engine::Image>());
  maskTransf = engine::Ref<engine::GameObject>(card->Find("mask"));
  // The click handler captures this, so a card's view model must stay at the same address while
  // its button can be clicked.
  BindWithSound(btn.Get(), [this] { OnBtnClick(); });
}

void SingleSelectRoleViewModel::SetActive(bool b) {
  if (engine::GameObject* card = _transf.Get()) card->SetActive(b);
}

void SingleSelectRoleViewModel::SetData(const SingleSelectRoleData& data) {
  m_data = data;
  // A reused card may still show the lock of its former role. The mask stays hidden until the new
  // picture arrives and the lock state is applied with it.
  if (engine::GameObject* mask = maskTransf.Get()) mask->SetActive(false);
  engine::Ref<engine::Image> picture = sc;
  engine::Ref<engine::GameObject> mask = maskTransf;
  // The pointer form of any_cast gives null for an empty value or another type instead of
  // throwing. The stored bool means unlocked, so it is inverted: false gives locked true and shows
  // the mask, true hides it, and null leaves the mask hidden.
  const bool* lock = std::any_cast<bool>(&m_data.data);
  std::optional<bool> locked = lock ? std::optional<bool>(!*lock) : std::nullopt;
  AssetFileLoader* loader = LoadPicture(kRoleBundle, data.RolePicName, m_requests, "SingleSelectRoleViewModel",
                                        [picture, mask, locked](std::shared_ptr<engine::Texture> texture) {
                                          if (!texture) return;
                                          SetWholeSprite(picture.Get(), texture);
                                          if (locked && mask.Get()) mask.Get()->SetActive(*locked);
                                        });
  if (!loader) return;
  // The loader is registered under this form's type with the UIComponent; without one nobody takes
  // it over, so it is released here.
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->AddAssetFileLoader<UISelectRole>(loader);
  else loader->Release();
}

void SingleSelectRoleViewModel::OnBtnClick() {
  if (SelectRoleSystem* roles = GameRegistry::Get<SelectRoleSystem>()) roles->SingleSelectRoleClick(m_data.RoleID);
}

void UISelectRole::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_Type = UIFormType::Menu;
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  engine::GameObject* root = transform();
  if (!root) return;
  SeletList = engine::Ref<engine::GameObject>(kParts.Child(root, "ScrollRect/Content"));
  RoleOb = engine::Ref<engine::GameObject>(kParts.Child(root, "ScrollRect/Content/Role"));
  BackButton = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "back"));
  selectroleScrollRect = engine::Ref<engine::ScrollRect>(kParts.Part<engine::ScrollRect>(root, "ScrollRect"));
  // The template card serves only as the source for copies and must not appear in the row itself.
  if (engine::GameObject* card = RoleOb.Get()) card->SetActive(false);
  BindWithSound(BackButton.Get(), [this] { BackBuuton(); });
  _SelectRoleModelList.clear();
}

void UISelectRole::Display() {
  BaseUIForm::Display();
  // The pointer cast gives null when the form holds other data, and RefreshView then leaves the
  // cards as they are.
  RefreshView(std::any_cast<SelectRoleViewData>(&data));
}

void UISelectRole::Redisplay() {
  BaseUIForm::Redisplay();
  RefreshView(std::any_cast<SelectRoleViewData>(&data));
}

void UISelectRole::RefreshView(const SelectRoleViewData* view) {
  if (!view) return;
  // An empty handler in the new data keeps the previous one.
  if (view->OnUIBackClickHandle) m_BackClick = view->OnUIBackClickHandle;
  if (engine::ScrollRect* scroll = selectroleScrollRect.Get()) scroll->SetNormalizedPosition({1, 0});
  const std::size_t entries = view->SelectRoleDataList.size();
  // Covers both surplus entries and surplus cards. With 3 entries and 5 cards, n is 5: cards 0 to
  // 2 are filled and 3 and 4 hidden. With 5 entries and 3 cards, two cards are created.
  const std::size_t n = std::max(entries, _SelectRoleModelList.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (i < entries) {
      if (i >= _SelectRoleModelList.size()) {
        engine::GameObject* prefab = RoleOb.Get();
        engine::GameObject* parent = SeletList.Get();
        // Stopping here skips no hiding: this point is reached only once all existing cards have
        // been passed.
        if (!prefab || !parent) break;
        engine::GameObject* copy = engine::GameObject::Instantiate(*prefab, parent);
        copy->SetLocalScale({1, 1, 1});
        _SelectRoleModelList.push_back(std::make_unique<SingleSelectRoleViewModel>(copy));
      }
      // A reused card may have been hidden by an earlier, shorter list.
      _SelectRoleModelList[i]->SetActive(true);
      _SelectRoleModelList[i]->SetData(view->SelectRoleDataList[i]);
    } else {
      _SelectRoleModelList[i]->SetActive(false);
    }
  }
}

void UISelectRole::BackBuuton() {
  if (m_BackClick) m_BackClick();
}

}  // namespace avg
