#pragma once
// The quick menu form: five buttons (back-log, read skip, force skip, hide,
// auto) in a column that stands at the left or the right anchor, over a
// full-screen mask whose tap closes the menu. Each button does its action
// and closes the menu.
#include "engine/core/Ref.h"
#include "src/ui/BaseUIForm.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace avg {

class uiquickmenunew : public BaseUIForm {
 public:
  bool isOpenMask() const override { return false; }
  void Collect() override;
  void Display() override;
  void Redisplay() override;

  // The buttons' handlers; each closes the quick menu after its action.
  void OnHistoryClick();
  void OnReadClick();
  void OnForceClick();
  void OnHideClick();
  void OnAutoClick();
  void OnMaskClick();
  // Press and release on the back-log button; nothing binds them.
  void OnHistoryClickDown();
  void OnHistoryClickUp();

  // Whether the buttons stand at the left anchor now.
  bool IsOnLeft() const;

  engine::Ref<engine::Button> m_btnTouchArea;
  engine::Ref<engine::Button> m_btnMask;
  engine::Ref<engine::GameObject> m_rootTransf;
  engine::Ref<engine::Button> m_btnHistory;
  engine::Ref<engine::Button> m_btnRead;
  engine::Ref<engine::Button> m_btnForce;
  engine::Ref<engine::Button> m_btnHide;
  engine::Ref<engine::Button> m_btnAuto;
  engine::Ref<engine::Image> m_imgHistoryHighlight;
  engine::Ref<engine::GameObject> _leftRoot;
  engine::Ref<engine::GameObject> _rightRoot;

 private:
  void Place();
  void Close();
};

}  // namespace avg
