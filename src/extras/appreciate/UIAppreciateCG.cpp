/*
 * Draws the picture gallery from the view data it is given and passes taps on to
 * AppreciateCGMurvSystem. Display and Redisplay both end in RefreshView, which picks one of three
 * paths by ViewState: a full role page, the full-screen picture, or an update of the cells and
 * jump button only. Pictures load through callbacks that may come later, so these hold Refs to
 * their targets and check or pass on what the Ref yields at that time. Loaders of page pictures
 * are registered with the form, while the loader of the full-screen picture goes to the gallery
 * system.
 */
#include "src/extras/appreciate/UIAppreciateCG.h"

#include <set>

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Text.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/core/GameRegistry.h"
#include "src/extras/appreciate/AppreciateCGMurvSystem.h"
#include "src/extras/gesture/TouchMove.h"
#include "src/ui/FormParts.h"
#include "src/ui/GameCommonFunc.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

constexpr FormParts kParts{.missingChild = "[UIAppreciateCG] The template has no \"{0}\"",
                           .missingPart = "[UIAppreciateCG] \"{0}\" lacks the part the form needs"};
constexpr const char* kIconBundle = "image/ui/appreciate/cg/icon";
constexpr const char* kTypePicBundle = "image/ui/appreciate/cg/typepic";

AppreciateCGMurvSystem* Gallery() { return GameRegistry::Get<AppreciateCGMurvSystem>(); }

// Takes over the loader LoadPicture returned. UIComponent files it under this form's type; with no
// UIComponent there is nobody to keep it, so it is released at once. A null loader is ignored.
void Register(AssetFileLoader* loader) {
  if (!loader) return;
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->AddAssetFileLoader<UIAppreciateCG>(loader);
  else loader->Release();
}

}  // namespace

// Wraps one instantiated cell. Icon and selection mark start hidden until SetData decides on them.
// The click handler captures this, so the model must keep its address; the form therefore stores
// cells through unique_ptr, and growing its vector doesn't move them.
AppreicateCGSingleCGModel::AppreicateCGSingleCGModel(engine::GameObject* cell) : m_transf(cell) {
  constexpr FormParts parts{.missingChild = "[AppreicateCGSingleCGModel] The cell has no \"{0}\""};
  m_CGIcon = engine::Ref<engine::Image>(parts.Part<engine::Image>(cell, "cgicon"));
  m_TextNum = engine::Ref<engine::Text>(parts.Part<engine::Text>(cell, "Text"));
  m_BtnClick = engine::Ref<engine::Button>(parts.Part<engine::Button>(cell, "cgbg"));
  m_IconClickState = engine::Ref<engine::GameObject>(parts.Child(cell, "selected"));
  if (engine::Image* icon = m_CGIcon.Get()) icon->Owner().SetActive(false);
  if (engine::GameObject* mark = m_IconClickState.Get()) mark->SetActive(false);
  BindWithSound(m_BtnClick.Get(), [this] { OnCGClick(); });
}

void AppreicateCGSingleCGModel::SetData(const AppreciateCGPicData& data) {
  if (engine::GameObject* cell = m_transf.Get()) cell->SetActive(true);
  // The counter appears only for entries with more than one picture: UnLockNum 2 and MaxNum 3 give
  // the two numbers with a slash between them, while MaxNum 1 clears the text a reused cell may
  // still show.
  if (engine::Text* text = m_TextNum.Get())
    text->SetText(data.MaxNum > 1 ? engine::Format("{0}/{1}", GameCommonFunc::ConvertIntegerToString(data.UnLockNum),
                                                   GameCommonFunc::ConvertIntegerToString(data.MaxNum))
                                  : std::string());
  if (data.IconName.empty()) {
    // The cell may still have a load pending from its previous entry. It is cancelled so that a
    // late picture doesn't switch the icon back on.
    m_iconRequests.Cancel();
    if (engine::Image* icon = m_CGIcon.Get()) icon->Owner().SetActive(false);
  } else {
    // The callback gets its own copy of the Ref instead of this, so it doesn't depend on the cell
    // model still existing when the texture arrives.
    engine::Ref<engine::Image> target = m_CGIcon;
    Register(LoadPicture(kIconBundle, data.IconName, m_iconRequests, "AppreicateCGSingleCGModel",
                         [target](std::shared_ptr<engine::Texture> texture) {
                           engine::Image* icon = target.Get();
                           if (!icon || !texture) return;
                           SetWholeSprite(icon, texture);
                           // The icon is shown only once it has its sprite. If the load yields no
                           // texture, its visibility stays as it was.
                           icon->Owner().SetActive(true);
                         }));
  }
  m_CGDetailID = data.CGId;
  isSelected = data.isSelected;
  if (engine::GameObject* mark = m_IconClickState.Get()) mark->SetActive(isSelected);
}

void AppreicateCGSingleCGModel::OnCGClick() {
  // Only the id is passed on. The cell doesn't change its own mark; that follows from the next
  // SetData.
  if (AppreciateCGMurvSystem* gallery = Gallery()) gallery->OnCGIconClick(m_CGDetailID);
}

void UIAppreciateCG::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_Type = UIFormType::Menu;
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  // Cell models from an earlier Collect refer to cells of the earlier hierarchy, so they are
  // dropped before the parts are looked up again.
  m_CGList.clear();
  engine::GameObject* root = transform();
  if (!root) return;
  m_CGTransf = engine::Ref<engine::GameObject>(kParts.Child(root, "CG"));
  engine::GameObject* page = m_CGTransf.Get();
  if (page) {
    m_imgRolePic = engine::Ref<engine::Image>(kParts.Part<engine::Image>(page, "RolePic"));
    m_btnRoleLeft = engine::Ref<engine::Button>(kParts.Part<engine::Button>(page, "RolePic/BtnRoleLeft"));
    m_btnRoleRight = engine::Ref<engine::Button>(kParts.Part<engine::Button>(page, "RolePic/BtnRoleRight"));
    m_btnBack = engine::Ref<engine::Button>(kParts.Part<engine::Button>(page, "Back"));
    m_textUnLockPicNum = engine::Ref<engine::Text>(kParts.Part<engine::Text>(page, "red/Num"));
    m_textMaxPicNum = engine::Ref<engine::Text>(kParts.Part<engine::Text>(page, "red/Max"));
    m_CGObj = engine::Ref<engine::GameObject>(kParts.Child(page, "CGList/Content/prefab"));
    m_CGListScrollRect = engine::Ref<engine::ScrollRect>(kParts.Part<engine::ScrollRect>(page, "CGList"));
    m_CGListParent = engine::Ref<engine::GameObject>(kParts.Child(page, "CGList/Content"));
    m_btnJump = engine::Ref<engine::Button>(kParts.Part<engine::Button>(page, "BtnJump"));
  }
  // The prefab lives inside the grid's content and serves only as the pattern for copies. Hidden,
  // it takes no part in what the grid shows; each copy is activated separately.
  if (engine::GameObject* prefab = m_CGObj.Get()) prefab->SetActive(false);
  m_CGDetailTransf = engine::Ref<engine::GameObject>(kParts.Child(root, "CGPop"));
  // The parts of the full-screen view are searched from the root, because CGPop is a sibling of
  // the CG page and not part of it.
  m_imgCGView = engine::Ref<engine::Image>(kParts.Part<engine::Image>(root, "CGPop/CG"));
  m_btnCGDetailBack = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "CGPop/window/Cancel"));
  m_btnCGNext = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "CGPop/window/change"));
  m_btnCGReset = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "CGPop/window/ori"));
  m_btnAreaTransf = engine::Ref<engine::GameObject>(kParts.Child(root, "CGPop/window"));
  if (engine::Image* picture = m_imgCGView.Get()) {
    // The gesture component goes on the picture's own object, and its press action toggles the
    // button row. Without the picture there is no TouchMove, which is why the other methods check
    // m_TouchScript.
    TouchMove* touch = picture->Owner().AddComponent<TouchMove>();
    touch->SetPressAction([this] { OnCGDetailClick(); });
    m_TouchScript = engine::Ref<TouchMove>(touch);
  }
  BindWithSound(m_btnRoleLeft.Get(), [this] { OnLeftBtnClick(); });
  BindWithSound(m_btnRoleRight.Get(), [this] { OnRightBtnClick(); });
  BindWithSound(m_btnJump.Get(), [this] { OnCGJump(); });
  BindWithSound(m_btnBack.Get(), [this] { OnReturnClick(); });
  BindWithSound(m_btnCGDetailBack.Get(), [this] { OnDetailCloseClick(); });
  BindWithSound(m_btnCGNext.Get(), [this] { OnDetailNextClick(); });
  BindWithSound(m_btnCGReset.Get(), [this] { OnDetailResetClick(); });
}

void UIAppreciateCG::Display() {
  BaseUIForm::Display();
  // The pointer form of any_cast gives null instead of throwing when data is empty or holds
  // another type, and RefreshView accepts null.
  RefreshView(std::any_cast<UIAppreciateCGMurvViewData>(&data));
}

void UIAppreciateCG::Redisplay() {
  BaseUIForm::Redisplay();
  RefreshView(std::any_cast<UIAppreciateCGMurvViewData>(&data));
}

TouchMove* UIAppreciateCG::Touch() const { return m_TouchScript.Get(); }

// Entries are placed by their Index, not by their order in the list. With Index 0 and 2 on an
// empty grid, three cells are made, 0 and 2 are filled and 1 is hidden. Cells are reused and never
// removed, so a shorter page only hides the surplus.
void UIAppreciateCG::RefreshCells(const std::vector<AppreciateCGPicData>& list) {
  engine::GameObject* prefab = m_CGObj.Get();
  engine::GameObject* parent = m_CGListParent.Get();
  std::set<std::size_t> shown;
  for (const AppreciateCGPicData& entry : list) {
    // A negative index would turn into a huge position in the cast below, and the loop would try
    // to create cells up to it.
    if (entry.Index < 0) continue;
    const std::size_t at = static_cast<std::size_t>(entry.Index);
    // Cells are made up to the entry's position, so each position has its
    // own cell and the grid keeps position order.
    while (m_CGList.size() <= at && prefab && parent) {
      engine::GameObject* copy = engine::GameObject::Instantiate(*prefab, parent);
      copy->SetActive(true);
      copy->SetLocalScale({1, 1, 1});
      m_CGList.push_back(std::make_unique<AppreicateCGSingleCGModel>(copy));
    }
    // The position can still be out of range only when the prefab or the parent is missing. No
    // later entry could create cells either, so the loop ends.
    if (at >= m_CGList.size()) break;
    m_CGList[at]->SetData(entry);
    shown.insert(at);
  }
  // Hides what the previous page left behind, along with gaps between positions. SetData switches
  // a cell on again when a later list uses it.
  for (std::size_t i = 0; i < m_CGList.size(); ++i)
    if (!shown.count(i))
      if (engine::GameObject* cell = m_CGList[i]->Transf()) cell->SetActive(false);
}

void UIAppreciateCG::RefreshView(const UIAppreciateCGMurvViewData* view) {
  // The full-screen view is closed before the state is looked at, even when there is no view data.
  // Only the CGDetail path opens it again, so the other two states always return to the page.
  if (engine::GameObject* pop = m_CGDetailTransf.Get()) pop->SetActive(false);
  if (!view) return;
  switch (view->ViewState) {
    case ENUM_APPRECIATECG_VIEWSTATE::CGList: {
      if (engine::GameObject* page = m_CGTransf.Get()) page->SetActive(true);
      // A full page starts with the grid scrolled back to its origin. CGRefresh leaves the
      // position alone, so the player keeps their place.
      if (engine::GameObject* content = m_CGListParent.Get()) content->SetLocalPosition({0, 0, 0});
      engine::Ref<engine::Image> role = m_imgRolePic;
      Register(LoadPicture(kTypePicBundle, view->CGData.RolePicName, m_rolePicRequests, "UIAppreciateCG",
                           [role](std::shared_ptr<engine::Texture> texture) { SetWholeSprite(role.Get(), texture); }));
      if (engine::Text* num = m_textUnLockPicNum.Get())
        num->SetText(GameCommonFunc::ConvertIntegerToString(view->CGData.UnLockNum));
      if (engine::Text* max = m_textMaxPicNum.Get())
        max->SetText(GameCommonFunc::ConvertIntegerToString(view->CGData.MaxNum));
      RefreshCells(view->CGData.DataList);
      // The jump button is hidden on a fresh page; only a CGRefresh with isJump set brings it up.
      if (engine::Button* jump = m_btnJump.Get()) jump->Owner().SetActive(false);
      break;
    }
    case ENUM_APPRECIATECG_VIEWSTATE::CGDetail:
      ShowDetail(view->CGDetailData);
      break;
    case ENUM_APPRECIATECG_VIEWSTATE::CGRefresh:
      // Role picture and counts are not touched here, so they keep the values of the last CGList.
      RefreshCells(view->CGData.DataList);
      if (engine::Button* jump = m_btnJump.Get()) jump->Owner().SetActive(view->CGData.isJump);
      break;
  }
}

void UIAppreciateCG::ShowDetail(const UIAppreciateCGMurvCGDetailViewData& d) {
  if (engine::GameObject* pop = m_CGDetailTransf.Get()) pop->SetActive(true);
  if (engine::Button* next = m_btnCGNext.Get())
    if (engine::Image* img = next->Owner().GetComponent<engine::Image>()) {
      engine::Color c = img->GetColor();
      // With a single picture there is no next one, so the button is drawn at half opacity. Only
      // the alpha changes; the button itself still takes clicks.
      c.a = d.MaxCount == 1 ? 0.5f : 1.0f;
      img->SetColor(c);
    }
  TouchMove* touch = m_TouchScript.Get();
  if (touch) {
    // The previous picture's zoom and offset are cleared before the new real size is set, and
    // touch handling starts last, once both are in place.
    touch->ResetImg();
    touch->SetImgRealSize(d.RealWidth, d.RealHeight);
    touch->StartTouch();
  }
  engine::Ref<engine::Image> picture = m_imgCGView;
  // The image is tinted opaque black while loading, which hides the previous picture. The callback
  // sets white, the neutral tint, and a load without a texture leaves the view black.
  if (engine::Image* img = picture.Get()) img->SetColor(engine::Color{0, 0, 0, 1});
  AssetFileLoader* loader = LoadPicture(d.ABName, d.ImgName, m_detailRequests, "UIAppreciateCG",
                                        [picture](std::shared_ptr<engine::Texture> texture) {
                                          engine::Image* img = picture.Get();
                                          if (!img || !texture) return;
                                          SetWholeSprite(img, texture);
                                          img->Owner().SetLocalPosition({0, 0, 0});
                                          // The object takes the texture's own width and height,
                                          // so a 1920 by 1080 texture gives a size of 1920 by 1080
                                          // and keeps its proportions.
                                          img->Owner().SetSizeDelta({static_cast<float>(texture->Width()),
                                                                     static_cast<float>(texture->Height())});
                                          img->SetColor(engine::Color{1, 1, 1, 1});
                                        },
                                        /*uiImage=*/false);
  // Bundle name and loader are both filed under the picture's id with the gallery, so this loader
  // must not go through Register as well. Without a gallery nobody would own it, and it is
  // released here.
  if (AppreciateCGMurvSystem* gallery = Gallery()) {
    gallery->AddCGABRef(static_cast<std::int32_t>(d.ImgID), d.ABName);
    gallery->AddCGLoader(static_cast<std::int32_t>(d.ImgID), loader);
  } else if (loader) {
    loader->Release();
  }
}

void UIAppreciateCG::OnLeftBtnClick() {
  if (AppreciateCGMurvSystem* gallery = Gallery()) gallery->LeftBtnClick();
}
void UIAppreciateCG::OnRightBtnClick() {
  if (AppreciateCGMurvSystem* gallery = Gallery()) gallery->RightBtnClick();
}
void UIAppreciateCG::OnCGJump() {
  if (AppreciateCGMurvSystem* gallery = Gallery()) gallery->OnCGJump();
}
void UIAppreciateCG::OnReturnClick() {
  if (AppreciateCGMurvSystem* gallery = Gallery()) gallery->CloseUI();
}
void UIAppreciateCG::OnDetailCloseClick() {
  // Pending loads are cancelled first, so that a picture arriving late isn't put into the closed
  // view.
  m_detailRequests.Cancel();
  if (AppreciateCGMurvSystem* gallery = Gallery()) gallery->ReturnCGDetailView();
  if (TouchMove* touch = m_TouchScript.Get()) touch->EndTouch();
}
void UIAppreciateCG::OnDetailNextClick() {
  if (AppreciateCGMurvSystem* gallery = Gallery()) gallery->NextDetailCGClick();
}
void UIAppreciateCG::OnDetailResetClick() {
  // Resets only the gesture state; the picture stays loaded and the view stays open.
  if (TouchMove* touch = m_TouchScript.Get()) touch->ResetImg();
}
void UIAppreciateCG::OnCGDetailClick() {
  // This object is the parent of the close, next and reset buttons, so one switch hides or shows
  // all three.
  if (engine::GameObject* row = m_btnAreaTransf.Get()) row->SetActive(!row->ActiveSelf());
}

}  // namespace avg
