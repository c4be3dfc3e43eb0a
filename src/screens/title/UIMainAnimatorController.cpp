/*
 * Runs the title intro from the first press to the button list. A press sets the animator's
 * "PreClick" flag, and a routine then watches the animator frame by frame until the press area can
 * be switched off. InitUI must run before any press, since it finds the parts and binds the click.
 */
#include "src/screens/title/UIMainAnimatorController.h"

#include "engine/anim/Animator.h"
#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/ui/ButtonSoundEffect.h"

namespace avg {

void UIMainAnimatorController::InitUI() {
  engine::GameObject& root = Owner();
  m_tipTransf = engine::Ref<engine::GameObject>(root.Find("BG/tip"));
  if (!m_tipTransf) Log::Error("[UIMain] No \"BG/tip\" under {0}", root.Name());
  ani = engine::Ref<engine::Animator>(root.GetComponent<engine::Animator>());
  if (!ani) Log::Error("[UIMain] No animator on {0}: the press area stays", root.Name());

  engine::GameObject* press = root.Find("BtnPreClick");
  btnPreClick = engine::Ref<engine::Button>(press ? press->GetComponent<engine::Button>() : nullptr);
  if (!btnPreClick) {
    Log::Error("[UIMain] No button \"BtnPreClick\" under {0}", root.Name());
    return;
  }
  ButtonSoundEffect* sound = press->GetComponent<ButtonSoundEffect>();
  if (!sound) sound = press->AddComponent<ButtonSoundEffect>();
  // The handler holds a reference it can test at click time, so a press without a live component
  // does nothing.
  engine::Ref<UIMainAnimatorController> self(this);
  sound->AddBtnClick([self] {
    UIMainAnimatorController* c = self.Get();
    if (!c) return;
    c->OnPreClick();
    c->StartRoutine(c->WaitAniComplete());
  });
}

void UIMainAnimatorController::OnPreClick() {
  // The flag is set only together with the animator's, so later presses stop here once the intro
  // has started.
  if (isClick) return;
  if (engine::Animator* a = ani.Get()) {
    a->SetBool("PreClick", true);
    isClick = true;
  }
  if (engine::GameObject* tip = m_tipTransf.Get()) tip->SetActive(false);
}

engine::Routine UIMainAnimatorController::WaitAniComplete() {
  // Every press starts one of these; each ends by itself once "main" has
  // played through (or with the form's object).
  for (;;) {
    co_await engine::NextFrame{};
    engine::Animator* a = ani.Get();
    if (a) {
      const engine::AnimatorStateInfo state = a->GetCurrentAnimatorStateInfo(0);
      // The name check keeps another state's progress from ending the wait. In "main", 0.4 waits
      // on and 1.02 finishes.
      if (state.IsName("main") && state.normalizedTime > 1.0f) {
        OnAnimatorComplete();
        co_return;
      }
    }
  }
}

void UIMainAnimatorController::OnAnimatorComplete() {
  // Two presses can bring two routines here; hiding the area again changes nothing.
  if (engine::Button* btn = btnPreClick.Get()) btn->Owner().SetActive(false);
}

}  // namespace avg
