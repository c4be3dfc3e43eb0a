/*
 * Draws the affection page that FeelingSelkSystem hands over in `data`. Display and Redisplay both
 * lead to RefreshView, which sets the love emblem and the role name through ChangeAtlasSprite and
 * requests the character and tree pictures through LoadPicture. Those two are applied in
 * callbacks, and their loaders go through RegisterLoader.
 */
#include "src/extras/feeling/uifeelingselk.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/core/GameRegistry.h"
#include "src/extras/feeling/FeelingSelkSystem.h"
#include "src/ui/FormParts.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

constexpr FormParts kParts{.missingChild = "[uifeelingselk] The template has no \"{0}\"",
                           .missingPart = "[uifeelingselk] \"{0}\" lacks the part the form needs"};

// Gives the loader to UIComponent under this form's type, or releases it when no UIComponent is
// registered to take it. Null is accepted, so a LoadPicture result can be passed straight in.
void RegisterLoader(AssetFileLoader* loader) {
  if (!loader) return;
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->AddAssetFileLoader<uifeelingselk>(loader);
  else loader->Release();
}

}  // namespace

void uifeelingselk::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_Type = UIFormType::Menu;
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  engine::GameObject* root = transform();
  if (!root) return;
  m_TreeImg = engine::Ref<engine::Image>(kParts.Part<engine::Image>(root, "tree"));
  m_CharaImg = engine::Ref<engine::Image>(kParts.Part<engine::Image>(root, "chara"));
  m_LoveImg = engine::Ref<engine::Image>(kParts.Part<engine::Image>(root, "love"));
  m_RoleNameImg = engine::Ref<engine::Image>(kParts.Part<engine::Image>(root, "name"));
  m_BtnBack = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "back"));
  BindWithSound(m_BtnBack.Get(), [this] { OnBackClick(); });
}

void uifeelingselk::Display() {
  BaseUIForm::Display();
  RefreshView(std::any_cast<UIFeelingSelkViewData>(&data));
}

void uifeelingselk::Redisplay() {
  BaseUIForm::Redisplay();
  RefreshView(std::any_cast<UIFeelingSelkViewData>(&data));
}

void uifeelingselk::RefreshView(const UIFeelingSelkViewData* view) {
  // Null means `data` was empty or held another type; the form then keeps its present pictures.
  if (!view) return;
  ChangeAtlasSprite(m_LoveImg.Get(), view->LoveImgName);
  ChangeAtlasSprite(m_RoleNameImg.Get(), view->RoleNameImgName);
  // The callback works on copies of the reference, position and size, not on this or `view`, so it
  // does not need the page record to exist when the texture arrives.
  engine::Ref<engine::Image> chara = m_CharaImg;
  const engine::Vec3 at{view->RoleIconPosX, view->RoleIconPosY, 0};
  const engine::Vec2 size{view->RoleIconScaleX, view->RoleIconScaleY};
  // Without a picture row the character's picture is left as it was.
  if (!view->CharaImgName.empty())
    RegisterLoader(LoadPicture("image/ui/feeling/cha", view->CharaImgName, m_charaRequests, "uifeelingselk",
                             [chara, at, size](std::shared_ptr<engine::Texture> texture) {
                               // The image is looked up again on arrival. If it is gone or the
                               // texture is null, the sprite, position and size are all left
                               // alone.
                               engine::Image* image = chara.Get();
                               if (!texture || !image) return;
                               SetCornerSprite(image, texture);
                               // Position and size are applied together with the new sprite and
                               // not at request time, so the former character is not moved or
                               // stretched while the next picture loads.
                               image->Owner().SetLocalPosition(at);
                               image->Owner().SetSizeDelta(size);
                             }));
  // The tree has its own request object, so the two loads of one refresh do not share request
  // state.
  engine::Ref<engine::Image> tree = m_TreeImg;
  RegisterLoader(LoadPicture("image/ui/feeling/tree", view->TreeImgName, m_treeRequests, "uifeelingselk",
                             [tree](std::shared_ptr<engine::Texture> texture) { SetCornerSprite(tree.Get(), texture); }));
}

void uifeelingselk::OnBackClick() {
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->ForceUnloadUI<uifeelingselk>();
}

}  // namespace avg
