#pragma once
// Runs the title's intro on the form's root object: the first press on the
// full-screen press area moves the animator on ("PreClick") and hides the
// tap tip; once the "main" state has played through, the press area goes.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Button;
class GameObject;
}  // namespace engine

namespace avg {

class UIMainAnimatorController : public engine::Component {
 public:
  // Finds "BG/tip", "BtnPreClick" and the root's animator, and binds the press.
  void InitUI();
  // The first press only: sets "PreClick" and hides the tip.
  void OnPreClick();
  // Polls once per frame until "main" has played through once.
  engine::Routine WaitAniComplete();
  // Hides the press area.
  void OnAnimatorComplete();

  bool IsClick() const { return isClick; }

 private:
  engine::Ref<engine::Animator> ani;
  engine::Ref<engine::Button> btnPreClick;
  engine::Ref<engine::GameObject> m_tipTransf;
  bool isClick = false;
};

}  // namespace avg
