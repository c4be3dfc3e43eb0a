#pragma once
// The picture gallery's form: a role's page (role picture, unlocked and
// maximum counts, a grid of cells, the jump button) and on top of it the
// full-screen view "CGPop" with pinch and pan. It keeps no gallery state:
// every tap goes back to AppreciateCGMurvSystem, which answers with new page
// data.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "src/extras/ExtrasForms.h"
#include "src/extras/appreciate/AppreciateCGData.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollRect;
class Text;
}  // namespace engine

namespace avg {

class TouchMove;

// One cell of the page.
class AppreicateCGSingleCGModel {
 public:
  explicit AppreicateCGSingleCGModel(engine::GameObject* cell);
  void SetData(const AppreciateCGPicData& data);
  void OnCGClick();
  engine::GameObject* Transf() const { return m_transf.Get(); }
  std::uint32_t CGDetailID() const { return m_CGDetailID; }
  bool IsSelected() const { return isSelected; }
  engine::Image* Icon() const { return m_CGIcon.Get(); }
  engine::Text* NumText() const { return m_TextNum.Get(); }

 private:
  engine::Ref<engine::GameObject> m_transf;
  engine::Ref<engine::Image> m_CGIcon;
  engine::Ref<engine::Text> m_TextNum;
  engine::Ref<engine::Button> m_BtnClick;
  std::uint32_t m_CGDetailID = 0;
  engine::Ref<engine::GameObject> m_IconClickState;
  bool isSelected = false;
  PictureRequests m_iconRequests;
};

class UIAppreciateCG : public BaseUIForm {
 public:
  std::optional<std::vector<std::string>> GetPreLoadList() const override {
    return std::vector<std::string>{"image/ui/appreciate/cg/icon", "image/ui/appreciate/cg/typepic"};
  }
  void Collect() override;
  void Display() override;
  void Redisplay() override;

  void RefreshView(const UIAppreciateCGMurvViewData* data);

  void OnLeftBtnClick();
  void OnRightBtnClick();
  void OnCGJump();
  void OnReturnClick();
  void OnDetailCloseClick();
  void OnDetailNextClick();
  void OnDetailResetClick();
  // The full-screen picture was tapped: the button row shows or hides.
  void OnCGDetailClick();

  const std::vector<std::unique_ptr<AppreicateCGSingleCGModel>>& Cells() const { return m_CGList; }
  TouchMove* Touch() const;
  engine::GameObject* DetailView() const { return m_CGDetailTransf.Get(); }
  engine::Image* DetailPicture() const { return m_imgCGView.Get(); }

 private:
  void RefreshCells(const std::vector<AppreciateCGPicData>& list);
  void ShowDetail(const UIAppreciateCGMurvCGDetailViewData& d);

  engine::Ref<engine::GameObject> m_CGTransf;
  engine::Ref<engine::Image> m_imgRolePic;
  engine::Ref<engine::Button> m_btnRoleLeft;
  engine::Ref<engine::Button> m_btnRoleRight;
  engine::Ref<engine::Button> m_btnBack;
  engine::Ref<engine::Text> m_textUnLockPicNum;
  engine::Ref<engine::Text> m_textMaxPicNum;
  std::vector<std::unique_ptr<AppreicateCGSingleCGModel>> m_CGList;
  engine::Ref<engine::GameObject> m_CGObj;
  engine::Ref<engine::ScrollRect> m_CGListScrollRect;
  engine::Ref<engine::GameObject> m_CGListParent;
  engine::Ref<engine::Button> m_btnJump;
  engine::Ref<engine::GameObject> m_CGDetailTransf;
  engine::Ref<engine::Image> m_imgCGView;
  engine::Ref<engine::Button> m_btnCGDetailBack;
  engine::Ref<engine::Button> m_btnCGNext;
  engine::Ref<engine::Button> m_btnCGReset;
  engine::Ref<engine::GameObject> m_btnAreaTransf;
  engine::Ref<TouchMove> m_TouchScript;
  PictureRequests m_rolePicRequests;
  PictureRequests m_detailRequests;
};

}  // namespace avg
