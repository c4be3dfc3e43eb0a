/*
 * Shows one of four panels of the chapter screen from a view record and sends taps back to
 * MarchingSystem. Collect finds the parts and binds the buttons, so it has to run before Display
 * or Redisplay, which pass the form's data to RefreshView. RefreshView switches the panels, then
 * fills chapter cells, the detail panel or role cards, copying hidden templates when a list needs
 * more entries than it has. The form makes no choices itself: a tap goes to the system, and what
 * is shown comes from the record.
 */
#include "src/extras/marching/UIMarchingSelk.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/ScrollRect.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/render/Texture.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/core/IProcess.h"
#include "src/core/ProcessManager.h"
#include "src/extras/marching/MarchingSystem.h"
#include "src/ui/FormParts.h"
#include "src/ui/UIComponent.h"

namespace avg {

namespace {

constexpr FormParts kParts{.missingChild = "[UIMarchingSelk] The template has no \"{0}\"",
                           .missingPart = "[UIMarchingSelk] \"{0}\" lacks the part the form needs"};
constexpr const char* kChapterIconBundle = "image/ui/marching/selk/chaptericon";
constexpr const char* kRoleBundle = "image/ui/selectrole/role";

// Looks the system up at the moment of use, so listeners hold no pointer to it, and a tap does
// nothing while it is not registered.
template <typename F>
void WithMarching(F&& f) {
  if (MarchingSystem* marching = GameRegistry::Get<MarchingSystem>()) f(*marching);
}

// Hands a loader to the UI component under this form's type. When there is no UI component to hold
// it, the loader is released at once; a null loader is ignored.
void RegisterLoader(AssetFileLoader* loader) {
  if (!loader) return;
  if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->AddAssetFileLoader<UIMarchingSelk>(loader);
  else loader->Release();
}

}  // namespace

// ---------------------------------------------------------------- list cells

UIMarchingSelkChapterItemModel::UIMarchingSelkChapterItemModel(engine::GameObject* cell) : m_Transf(cell) {
  m_ChapterItemText = engine::Ref<engine::Text>(kParts.Part<engine::Text>(cell, "Text"));
  m_ChapterItemSC = engine::Ref<engine::Image>(kParts.Part<engine::Image>(cell, "Image"));
  if (engine::GameObject* text = cell->Find("Text")) btnText = engine::Ref<engine::Button>(text->GetComponent<engine::Button>());
  if (engine::GameObject* img = cell->Find("Image")) btnImg = engine::Ref<engine::Button>(img->GetComponent<engine::Button>());
  // The text and the picture share one handler, as a cell shows only one of them at a time. The
  // listeners capture this, so a model must keep its address: the form holds models through
  // unique_ptr, which lets its list grow without moving them.
  BindWithSound(btnText.Get(), [this] { OnClick(); });
  BindWithSound(btnImg.Get(), [this] { OnClick(); });
}

void UIMarchingSelkChapterItemModel::SetData(ChapterItemPtr item) {
  engine::Text* text = m_ChapterItemText.Get();
  engine::Image* image = m_ChapterItemSC.Get();
  // Both parts are hidden first because cells are reused: one that showed a title may now get a
  // text. A null item therefore leaves the cell blank.
  if (text) text->Owner().SetActive(false);
  if (image) image->Owner().SetActive(false);
  _data = std::move(item);
  if (!_data) return;
  if (auto* title = dynamic_cast<const UIMarchingSelkChapterTitleItemData*>(_data.get())) {
    if (!image) return;
    image->Owner().SetActive(true);
    ChangeAtlasSprite(image, title->TitleIconName);
    // The picture takes the size of its own sprite, since titles sharing a cell template can
    // differ in size.
    image->Owner().SetSizeDelta(AtlasSpriteSize(image, title->TitleIconName));
    // Only y comes from the item; x and z keep the values the cell already has.
    engine::Vec3 at = image->Owner().LocalPosition();
    at.y = static_cast<float>(title->TitleIconPosY);
    image->Owner().SetLocalPosition(at);
    return;
  }
  if (!text) return;
  text->Owner().SetActive(true);
  // A locked chapter shows three question marks, one to a line, in place of its text.
  text->SetText(_data->isUnlock ? ChapterItemText(*_data) : std::string("?\n?\n?\n"));
}

void UIMarchingSelkChapterItemModel::OnClick() {
  // Titles and locked chapters ignore taps. The unlock state is the one stored in the item, which
  // is the same value SetData used to choose the text.
  if (!_data || _data->ChapterItemDataType == ENUM_MARCHINGSELK_CHAPTERITEM_TYPE::Title || !_data->isUnlock) return;
  const std::uint32_t detail = _data->ChapterDetailId;
  WithMarching([detail](MarchingSystem& m) { m.OnChapterItemClick(detail); });
}

// ---------------------------------------------------------------- detail

UIMarchingSelkChapterButton::UIMarchingSelkChapterButton(engine::GameObject* panel) : m_Transf(panel) {
  // Collect passes null when the template has no detail panel; the object then exists with empty
  // references and no listeners.
  if (!panel) return;
  m_RoleCG = engine::Ref<engine::Image>(kParts.Part<engine::Image>(panel, "ChapterIcon"));
  m_Content = engine::Ref<engine::Text>(kParts.Part<engine::Text>(panel, "Content"));
  m_Chapter = engine::Ref<engine::Text>(kParts.Part<engine::Text>(panel, "Title"));
  m_TitleIcon = engine::Ref<engine::Image>(kParts.Part<engine::Image>(panel, "Chapter Image"));
  m_BtnIconClick = engine::Ref<engine::Button>(kParts.Part<engine::Button>(panel, "ChapterIcon"));
  if (engine::GameObject* mask = panel->Find("Mask")) m_Back = engine::Ref<engine::Button>(mask->GetComponent<engine::Button>());
  BindWithSound(m_BtnIconClick.Get(), [] { WithMarching([](MarchingSystem& m) { m.OnMarchingSelkRoleIconClick(); }); });
  if (engine::Button* b = m_Back.Get()) b->OnClick().AddListener([this] { back(); });
}

void UIMarchingSelkChapterButton::SetData(const UIMarchingSelkChapterDetailViewData* detail) {
  if (!detail) return;
  if (engine::Text* content = m_Content.Get()) content->SetText(detail->Content);
  // The icon is a path: its folder is the bundle, its file name the picture.
  const std::string& path = detail->Icon;
  // "a/b/c.png" gives bundle "a/b" and picture "c"; a bare "c.png" gives the default chapter icon
  // bundle and picture "c".
  const std::size_t slash = path.rfind('/');
  const std::string bundle = slash == std::string::npos ? std::string(kChapterIconBundle) : path.substr(0, slash);
  std::string asset = slash == std::string::npos ? path : path.substr(slash + 1);
  // The extension is cut from the file name only, after the folder is gone, so a dot in a folder
  // name does no harm.
  if (const std::size_t dot = asset.rfind('.'); dot != std::string::npos) asset.erase(dot);
  // The callback captures this reference rather than the object, so it does not depend on the
  // detail panel's wrapper when the texture arrives. If no texture arrives, the image keeps what
  // it had.
  engine::Ref<engine::Image> picture = m_RoleCG;
  RegisterLoader(LoadPicture(bundle, asset, m_requests, "UIMarchingSelkChapterButton",
                             [picture](std::shared_ptr<engine::Texture> texture) {
                               if (texture) SetCornerSprite(picture.Get(), texture);
                             }));
  if (engine::Image* title = m_TitleIcon.Get()) {
    ChangeAtlasSprite(title, detail->TitleIcon);
    title->Owner().SetSizeDelta(AtlasSpriteSize(title, detail->TitleIcon));
    engine::Vec3 at = title->Owner().LocalPosition();
    // Here the record sets x and leaves y alone, the reverse of a title in the chapter list.
    at.x = static_cast<float>(detail->TitleIconX);
    title->Owner().SetLocalPosition(at);
  }
  if (engine::Text* name = m_Chapter.Get()) name->SetText(detail->TitleName);
}

// ---------------------------------------------------------------- role cards

MarchingSelkSingleRoleViewModel::MarchingSelkSingleRoleViewModel(engine::GameObject* card) : m_card(card) {
  // The button and the picture sit on the card object itself, not on children as in a chapter
  // cell.
  btn = engine::Ref<engine::Button>(card->GetComponent<engine::Button>());
  sc = engine::Ref<engine::Image>(card->GetComponent<engine::Image>());
  BindWithSound(btn.Get(), [this] { OnBtnClick(); });
}

void MarchingSelkSingleRoleViewModel::SetData(const SingleSelectRoleData& data) {
  // Kept for OnBtnClick, which reads the role from it at the time of the tap; a reused card
  // therefore reports the role it shows now.
  m_data = data;
  engine::Ref<engine::Image> picture = sc;
  AssetFileLoader* loader = LoadPicture(kRoleBundle, data.RolePicName, m_requests, "MarchingSelkSingleRoleViewModel",
                                        [picture](std::shared_ptr<engine::Texture> texture) {
                                          if (texture) SetCornerSprite(picture.Get(), texture);
                                        });
  // Held by the form, so the card pictures go when the form is unloaded.
  RegisterLoader(loader);
}

void MarchingSelkSingleRoleViewModel::OnBtnClick() {
  const std::uint32_t role = m_data.RoleID;
  WithMarching([role](MarchingSystem& m) { m.Screen().OnRoleClick(role); });
}

// ---------------------------------------------------------------- the form

UIMarchingSelk::UIMarchingSelk() : _preloadlist{kChapterIconBundle} {}
UIMarchingSelk::~UIMarchingSelk() = default;

// The mode is worked out at each call from the running process: HideOther in HomeWorld, Normal in
// any other process and also when there is no process manager or no current process.
UIFormShowMode UIMarchingSelk::GetFormShowMode() const {
  ProcessManager* processes = GameFrameEntry::FindModule<ProcessManager>();
  IProcess* current = processes ? processes->CurrentProcess() : nullptr;
  const bool atTitle = current && current->ProcessType() == static_cast<int>(ENUM_PROCESSTYPE::HomeWorld);
  return atTitle ? UIFormShowMode::HideOther : UIFormShowMode::Normal;
}

void UIMarchingSelk::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_Type = UIFormType::Menu;
  engine::GameObject* root = transform();
  // Without a root nothing is looked up or bound, and the references stay empty; RefreshView tests
  // them before use.
  if (!root) return;
  m_ChapterTransf = engine::Ref<engine::GameObject>(kParts.Child(root, "ChapterBg"));
  m_ChapterItemParent = engine::Ref<engine::GameObject>(kParts.Child(root, "ChapterBg/chapterlist"));
  // The template lives inside the list that receives its copies, so it has to be hidden or it
  // would show up as an extra entry.
  m_ChapterItemObj = engine::Ref<engine::GameObject>(kParts.Child(root, "ChapterBg/chapterlist/prefab"));
  m_BtnChapterReturn = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "ChapterBg/Backmenu"));
  m_ChapterSlider = engine::Ref<engine::Slider>(kParts.Part<engine::Slider>(root, "ChapterBg/Slider"));
  m_ChapterDetailTransf = engine::Ref<engine::GameObject>(kParts.Child(root, "ChapterDetail"));
  // Built even when the panel is missing; its constructor accepts null.
  m_chapterDetailComp = std::make_unique<UIMarchingSelkChapterButton>(m_ChapterDetailTransf.Get());
  m_BtnChapterDetailReturn = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "ChapterDetail/Backmenu"));
  m_FeelingTransf = engine::Ref<engine::GameObject>(kParts.Child(root, "Feeling"));
  m_BtnFeelingRight = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Feeling/down"));
  m_BtnFeelingLeft = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Feeling/left"));
  m_BtnFeelingReturn = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "Feeling/Backmenu"));
  m_SelectRoleTransf = engine::Ref<engine::GameObject>(kParts.Child(root, "SelectRole"));
  m_SelectRoleScroll = engine::Ref<engine::ScrollRect>(kParts.Part<engine::ScrollRect>(root, "SelectRole/ScrollRect"));
  m_SelectRoleListParent = engine::Ref<engine::GameObject>(kParts.Child(root, "SelectRole/ScrollRect/Content"));
  m_SingleRoleObj = engine::Ref<engine::GameObject>(kParts.Child(root, "SelectRole/ScrollRect/Content/Role"));
  m_BtnSelectRoleReturn = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "SelectRole/Backmenu"));
  m_BtnChangeName = engine::Ref<engine::Button>(kParts.Part<engine::Button>(root, "SelectRole/BtnInputName"));
  // The templates are copied, never shown themselves.
  if (engine::GameObject* cell = m_ChapterItemObj.Get()) cell->SetActive(false);
  if (engine::GameObject* card = m_SingleRoleObj.Get()) card->SetActive(false);

  // Only where the picture is drawn do the two affection buttons take a tap.
  for (engine::Button* b : {m_BtnFeelingLeft.Get(), m_BtnFeelingRight.Get()})
    if (b)
      if (auto* img = b->Owner().GetComponent<engine::Image>()) img->SetAlphaHitTestMinimumThreshold(0.1f);

  BindWithSound(m_BtnChapterReturn.Get(), [] { WithMarching([](MarchingSystem& m) { m.CloseMarchingSelkChapterUIView(); }); });
  BindWithSound(m_BtnChapterDetailReturn.Get(),
                [] { WithMarching([](MarchingSystem& m) { m.CloseMarchingSelkChapterDetailUIView(); }); });
  // The button found at "Feeling/down" calls the Min handler and the one at "Feeling/left" the Max
  // handler; swapping the two paths would swap the player's choice.
  BindWithSound(m_BtnFeelingRight.Get(), [] { WithMarching([](MarchingSystem& m) { m.OnMarchingSelkFeelingMinClick(); }); });
  BindWithSound(m_BtnFeelingLeft.Get(), [] { WithMarching([](MarchingSystem& m) { m.OnMarchingSelkFeelingMaxClick(); }); });
  BindWithSound(m_BtnFeelingReturn.Get(), [] { WithMarching([](MarchingSystem& m) { m.CloseMarchingSelkFeelingUIView(); }); });
  BindWithSound(m_BtnSelectRoleReturn.Get(),
                [] { WithMarching([](MarchingSystem& m) { m.CloseMarchingSelkSelectRoleUIView(); }); });
  BindWithSound(m_BtnChangeName.Get(), [] { WithMarching([](MarchingSystem& m) { m.OpenNameInput(); }); });
  // The listener hears value changes made by RefreshView as well as those made by the player, so
  // showing a page can lead back into the system.
  if (engine::Slider* slider = m_ChapterSlider.Get())
    slider->OnValueChanged().AddListener(
        [](float value) { WithMarching([value](MarchingSystem& m) { m.OnMarchingSelkChapterSliderValueChanged(value); }); });
}

void UIMarchingSelk::Display() {
  BaseUIForm::Display();
  // The pointer form of any_cast gives null when the data holds another type or nothing, and
  // RefreshView then leaves the form as it is.
  RefreshView(std::any_cast<UIMarchingSelkViewData>(&data));
}

void UIMarchingSelk::Redisplay() {
  BaseUIForm::Redisplay();
  // Reads the data again, so a record set since the form was last shown takes effect here.
  RefreshView(std::any_cast<UIMarchingSelkViewData>(&data));
}

engine::GameObject* UIMarchingSelk::Panel(ENUM_MARCHINGSELK_VIEWSTATE state) const {
  switch (state) {
    case ENUM_MARCHINGSELK_VIEWSTATE::Chapter: return m_ChapterTransf.Get();
    case ENUM_MARCHINGSELK_VIEWSTATE::ChapterDetail: return m_ChapterDetailTransf.Get();
    case ENUM_MARCHINGSELK_VIEWSTATE::SelectRole: return m_SelectRoleTransf.Get();
    case ENUM_MARCHINGSELK_VIEWSTATE::Feeling: return m_FeelingTransf.Get();
  }
  // Reached only for a value outside the enum; callers test for null, as they must for a panel
  // missing from the template.
  return nullptr;
}

void UIMarchingSelk::RefreshView(const UIMarchingSelkViewData* view) {
  if (!view) return;
  // All four panels go off before one goes on, so no more than one is visible whatever was shown
  // before.
  for (auto state : {ENUM_MARCHINGSELK_VIEWSTATE::Chapter, ENUM_MARCHINGSELK_VIEWSTATE::ChapterDetail,
                     ENUM_MARCHINGSELK_VIEWSTATE::SelectRole, ENUM_MARCHINGSELK_VIEWSTATE::Feeling})
    if (engine::GameObject* panel = Panel(state)) panel->SetActive(false);
  // A copy: setting the slider below can show the form again with a new record.
  const UIMarchingSelkViewData shown = *view;
  if (engine::GameObject* panel = Panel(shown.ViewState)) panel->SetActive(true);
  // Tested after the panel switch: going back still changes the visible panel but keeps its cells,
  // slider and scroll position.
  if (shown.isReverse) return;
  switch (shown.ViewState) {
    case ENUM_MARCHINGSELK_VIEWSTATE::Chapter: {
      const auto& items = shown.ChapterViewData.ChapterDataList;
      for (std::size_t i = 0; i < items.size(); ++i) {
        // Cells are created only when the page outgrows the list: with 4 cells made so far, a page
        // of 6 reuses those and adds 2.
        if (i >= m_ChapterItemModelList.size()) {
          engine::GameObject* prefab = m_ChapterItemObj.Get();
          engine::GameObject* parent = m_ChapterItemParent.Get();
          // Leaves only the loop over the items, so the slider is still set when the template or
          // its parent is missing.
          if (!prefab || !parent) break;
          engine::GameObject* copy = engine::GameObject::Instantiate(*prefab, parent);
          m_ChapterItemModelList.push_back(std::make_unique<UIMarchingSelkChapterItemModel>(copy));
        }
        engine::GameObject* cell = m_ChapterItemModelList[i]->Transf();
        if (!cell) continue;
        cell->SetParent(m_ChapterItemParent.Get(), false);
        cell->SetLocalScale({1, 1, 1});
        // Needed for a new copy in particular, as it is made from a template that Collect switched
        // off.
        cell->SetActive(true);
        m_ChapterItemModelList[i]->SetData(items[i]);
      }
      if (engine::Slider* slider = m_ChapterSlider.Get()) {
        slider->SetMinValue(0);
        slider->SetMaxValue(static_cast<float>(shown.ChapterViewData.SliderCount));
        // Set last, after the cells and the range, because it can raise the listener bound in
        // Collect and so re-enter RefreshView.
        slider->SetValue(static_cast<float>(shown.ChapterViewData.SliderIndex));
      }
      break;
    }
    case ENUM_MARCHINGSELK_VIEWSTATE::ChapterDetail:
      // The address of a local copy is enough: SetData reads the record during the call, and its
      // picture callback keeps no pointer to it.
      if (m_chapterDetailComp) m_chapterDetailComp->SetData(&shown.ChapterDetailViewData);
      break;
    case ENUM_MARCHINGSELK_VIEWSTATE::SelectRole: {
      // A full show puts the list back at the same scroll position; a return with isReverse set
      // never gets here and keeps the player's place.
      if (engine::ScrollRect* scroll = m_SelectRoleScroll.Get()) scroll->SetNormalizedPosition({1, 0});
      const auto& cards = shown.SelectRoleData.SelectRoleDataList;
      for (std::size_t i = 0; i < cards.size(); ++i) {
        if (i >= m_SelectRoleModelList.size()) {
          engine::GameObject* prefab = m_SingleRoleObj.Get();
          engine::GameObject* parent = m_SelectRoleListParent.Get();
          if (!prefab || !parent) break;
          engine::GameObject* copy = engine::GameObject::Instantiate(*prefab, parent);
          copy->SetLocalScale({1, 1, 1});
          // Scale and visibility are set once, when the card is made; later shows only give it new
          // data.
          copy->SetActive(true);
          m_SelectRoleModelList.push_back(std::make_unique<MarchingSelkSingleRoleViewModel>(copy));
        }
        m_SelectRoleModelList[i]->SetData(cards[i]);
      }
      break;
    }
    case ENUM_MARCHINGSELK_VIEWSTATE::Feeling:
      // This panel takes nothing from the record: making it visible is all that is needed, and its
      // buttons were bound in Collect.
      break;
  }
}

}  // namespace avg
