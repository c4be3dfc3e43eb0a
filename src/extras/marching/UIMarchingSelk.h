#pragma once
// The chapter screen's form: four panels (the chapter list with its slider,
// a chapter's detail, the role cards, the affection choice), of which it
// shows the one its view record names. List cells and role cards are made
// from templates in the form and reused by position; every tap goes to
// MarchingSystem, which answers with a new view record.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/extras/ExtrasForms.h"
#include "src/extras/marching/MarchingSelkData.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Slider;
class Text;
}  // namespace engine

namespace avg {

// One cell of the chapter list: a title picture or a chapter's text.
class UIMarchingSelkChapterItemModel {
 public:
  explicit UIMarchingSelkChapterItemModel(engine::GameObject* cell);
  void SetData(ChapterItemPtr item);
  void OnClick();
  engine::GameObject* Transf() const { return m_Transf.Get(); }
  engine::Text* TextLabel() const { return m_ChapterItemText.Get(); }
  engine::Image* Picture() const { return m_ChapterItemSC.Get(); }
  const ChapterItemPtr& Item() const { return _data; }

 private:
  engine::Ref<engine::Text> m_ChapterItemText;
  engine::Ref<engine::Image> m_ChapterItemSC;
  engine::Ref<engine::GameObject> m_Transf;
  ChapterItemPtr _data;
  engine::Ref<engine::Button> btnText;
  engine::Ref<engine::Button> btnImg;
};

// The detail panel's widget: the chapter's picture, text and title.
class UIMarchingSelkChapterButton {
 public:
  explicit UIMarchingSelkChapterButton(engine::GameObject* panel);
  void SetData(const UIMarchingSelkChapterDetailViewData* detail);
  void back() {}
  engine::Text* Content() const { return m_Content.Get(); }
  engine::Text* Title() const { return m_Chapter.Get(); }
  engine::Image* Picture() const { return m_RoleCG.Get(); }

 private:
  engine::Ref<engine::Image> m_RoleCG;
  engine::Ref<engine::Text> m_Content;
  engine::Ref<engine::Text> m_Chapter;
  engine::Ref<engine::Image> m_TitleIcon;
  engine::Ref<engine::GameObject> m_Transf;
  engine::Ref<engine::Button> m_BtnIconClick;
  engine::Ref<engine::Button> m_Back;
  PictureRequests m_requests;
};

// One role card of the role panel.
class MarchingSelkSingleRoleViewModel {
 public:
  explicit MarchingSelkSingleRoleViewModel(engine::GameObject* card);
  void SetData(const SingleSelectRoleData& data);
  void OnBtnClick();
  engine::GameObject* Transf() const { return m_card.Get(); }
  engine::Image* Picture() const { return sc.Get(); }

 private:
  engine::Ref<engine::GameObject> m_card;
  engine::Ref<engine::Button> btn;
  engine::Ref<engine::Image> sc;
  SingleSelectRoleData m_data;
  PictureRequests m_requests;
};

class UIMarchingSelk : public BaseUIForm {
 public:
  UIMarchingSelk();
  ~UIMarchingSelk() override;
  // Over the title it hides the other forms; in a story it opens over the menu.
  UIFormShowMode GetFormShowMode() const override;
  std::optional<std::vector<std::string>> GetPreLoadList() const override { return _preloadlist; }
  void Collect() override;
  void Display() override;
  void Redisplay() override;
  void RefreshView(const UIMarchingSelkViewData* view);

  const std::vector<std::unique_ptr<UIMarchingSelkChapterItemModel>>& Cells() const { return m_ChapterItemModelList; }
  const std::vector<std::unique_ptr<MarchingSelkSingleRoleViewModel>>& Cards() const { return m_SelectRoleModelList; }
  UIMarchingSelkChapterButton* Detail() const { return m_chapterDetailComp.get(); }
  engine::Slider* ChapterSlider() const { return m_ChapterSlider.Get(); }
  // The panel of a view state.
  engine::GameObject* Panel(ENUM_MARCHINGSELK_VIEWSTATE state) const;

 private:
  engine::Ref<engine::GameObject> m_ChapterTransf;
  engine::Ref<engine::GameObject> m_ChapterItemObj;
  engine::Ref<engine::GameObject> m_ChapterItemParent;
  std::vector<std::unique_ptr<UIMarchingSelkChapterItemModel>> m_ChapterItemModelList;
  engine::Ref<engine::Button> m_BtnChapterReturn;
  engine::Ref<engine::Slider> m_ChapterSlider;
  engine::Ref<engine::GameObject> m_ChapterDetailTransf;
  std::unique_ptr<UIMarchingSelkChapterButton> m_chapterDetailComp;
  engine::Ref<engine::Button> m_BtnChapterDetailReturn;
  engine::Ref<engine::GameObject> m_SelectRoleTransf;
  engine::Ref<engine::GameObject> m_SelectRoleListParent;
  engine::Ref<engine::GameObject> m_SingleRoleObj;
  engine::Ref<engine::Button> m_BtnSelectRoleReturn;
  engine::Ref<engine::Button> m_BtnChangeName;
  std::vector<std::unique_ptr<MarchingSelkSingleRoleViewModel>> m_SelectRoleModelList;
  engine::Ref<engine::ScrollRect> m_SelectRoleScroll;
  engine::Ref<engine::GameObject> m_FeelingTransf;
  engine::Ref<engine::Button> m_BtnFeelingLeft;
  engine::Ref<engine::Button> m_BtnFeelingRight;
  engine::Ref<engine::Button> m_BtnFeelingReturn;
  std::vector<std::string> _preloadlist;
};

}  // namespace avg
