/*
 * Fills the pop-up from the page record held in `data` and turns its taps into calls. Collect
 * finds the parts below the window object and attaches the listeners; Display and Redisplay both
 * end in Refresh, which writes the texts, button states and picture. Previous and next only ask
 * TalkSystem to step: the form does not change its own page, and other contents appear once
 * Refresh runs on new data.
 */
#include "src/extras/dictionary/UICidianDetail.h"

#include <any>

#include "engine/canvas/Button.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/core/GameRegistry.h"
#include "src/extras/dictionary/DictionaryIcon.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/TalkViewModel.h"
#include "src/ui/FormParts.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {
constexpr FormParts kParts{.missingChild = "[UICidianDetail] The template has no \"{0}\"",
                           .missingPart = "[UICidianDetail] \"{0}\" lacks the part the form needs"};
constexpr const char* kWindow = "cidian window";

// Switches the object that owns the button, not the button part itself. A button that Collect did
// not find is skipped.
void ShowButton(const engine::Ref<engine::Button>& button, bool shown) {
  if (engine::Button* b = button.Get()) b->Owner().SetActive(shown);
}
}  // namespace

void UICidianDetail::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_Type = UIFormType::Normal;
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  engine::GameObject* root = transform();
  if (!root) return;
  _windowRoot = engine::Ref<engine::GameObject>(kParts.Child(root, kWindow));
  engine::GameObject* window = _windowRoot.Get();
  // The parts below are all looked up under the window, so without it the form gets no references
  // and no listeners, and the null checks in Refresh pass over them.
  if (!window) return;
  _btnMask = engine::Ref<engine::Button>(kParts.Part<engine::Button>(window, "mask"));
  _imgDicIcon = engine::Ref<engine::RawImage>(kParts.Part<engine::RawImage>(window, "Pic"));
  _textDicTitle = engine::Ref<engine::Text>(kParts.Part<engine::Text>(window, "Title"));
  _textDicContent = engine::Ref<engine::Text>(kParts.Part<engine::Text>(window, "Contents"));
  _btnPre = engine::Ref<engine::Button>(kParts.Part<engine::Button>(window, "previous"));
  _btnNext = engine::Ref<engine::Button>(kParts.Part<engine::Button>(window, "next"));
  if (engine::Button* b = _btnMask.Get()) b->OnClick().AddListener([this] { OnMaskClick(); });
  if (engine::Button* b = _btnPre.Get()) b->OnClick().AddListener([this] { OnPreClick(); });
  if (engine::Button* b = _btnNext.Get()) b->OnClick().AddListener([this] { OnNextClick(); });
}

void UICidianDetail::Display() {
  BaseUIForm::Display();
  Refresh();
}

void UICidianDetail::Redisplay() {
  BaseUIForm::Redisplay();
  Refresh();
}

void UICidianDetail::Refresh() {
  const UIDictionaryPopupDetailViewModel* found = std::any_cast<UIDictionaryPopupDetailViewModel>(&data);
  // The pointer form of any_cast gives null when `data` is empty or holds another type; the form
  // then keeps what it showed before.
  if (!found) return;
  // Taken as a copy, so the page stays valid even if `data` is replaced while the parts are being
  // updated.
  const UIDictionaryPopupDetailViewModel page = *found;
  if (engine::Text* t = _textDicTitle.Get()) t->SetText(page.Title);
  if (engine::Text* t = _textDicContent.Get()) t->SetText(page.Content);
  ShowButton(_btnPre, page.isPre);
  ShowButton(_btnNext, page.isNext);
  // A null result means there is no loader to look after. Otherwise UIComponent takes it under
  // this form's type, or it is released here when no UIComponent is registered.
  if (AssetFileLoader* loader = LoadDictionaryIcon(_imgDicIcon, page.IconName, m_iconRequests)) {
    if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->AddAssetFileLoader<UICidianDetail>(loader);
    else loader->Release();
  }
}

void UICidianDetail::OnMaskClick() {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm<UICidianDetail>();
}

void UICidianDetail::OnPreClick() {
  if (TalkSystem* talk = GameRegistry::Get<TalkSystem>()) talk->PreDictionaryItemDetail();
}

void UICidianDetail::OnNextClick() {
  if (TalkSystem* talk = GameRegistry::Get<TalkSystem>()) talk->NextDictionaryItemDetial();
}

}  // namespace avg
