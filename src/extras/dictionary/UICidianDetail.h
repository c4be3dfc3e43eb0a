#pragma once
// The story's glossary pop-up: the title, text and picture of one of the
// terms of the line on screen, with previous and next across the line's
// terms. A tap on its backdrop closes it.
#include "engine/core/Ref.h"
#include "src/extras/ExtrasForms.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class RawImage;
class Text;
}  // namespace engine

namespace avg {

class UICidianDetail : public BaseUIForm {
 public:
  void Collect() override;
  void Display() override;
  void Redisplay() override;

  void Refresh();
  void OnMaskClick();
  void OnPreClick();
  void OnNextClick();

  engine::Text* TitleText() const { return _textDicTitle.Get(); }
  engine::Text* ContentText() const { return _textDicContent.Get(); }
  engine::RawImage* Picture() const { return _imgDicIcon.Get(); }
  engine::Button* PreButton() const { return _btnPre.Get(); }
  engine::Button* NextButton() const { return _btnNext.Get(); }

 private:
  engine::Ref<engine::GameObject> _windowRoot;
  engine::Ref<engine::Button> _btnMask;
  engine::Ref<engine::RawImage> _imgDicIcon;
  engine::Ref<engine::Text> _textDicTitle;
  engine::Ref<engine::Text> _textDicContent;
  engine::Ref<engine::Button> _btnPre;
  engine::Ref<engine::Button> _btnNext;
  PictureRequests m_iconRequests;
};

}  // namespace avg
