/*
 * Connects the mask's button and hit test to GameMaskSystem, which holds the state, so this
 * component keeps no copy of it. The system is looked up at each tap and hit test.
 */
#include "src/story/mask/UIButtonMask.h"

#include "engine/canvas/Button.h"
#include "engine/core/GameObject.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/story/mask/GameMaskSystem.h"

namespace avg {

namespace {

GameMaskSystem* MaskSystem() {
  return GameRegistry::Get<GameMaskSystem>();
}

}  // namespace

void UIButtonMask::Start() {
  m_BtnMask = engine::Ref<engine::Button>(Owner().GetComponent<engine::Button>());
  engine::Button* button = m_BtnMask.Get();
  if (!button) {
    Log::Error("[UIButtonMask] {0} has no button; the click mask catches nothing", Owner().Name());
    return;
  }
  // The listener captures a reference and resolves it at the click, so it does nothing once Get
  // gives null.
  engine::Ref<UIButtonMask> self(this);
  button->OnClick().AddListener([self] {
    if (UIButtonMask* mask = self.Get()) mask->OnBtnMaskClick();
  });
}

void UIButtonMask::OnBtnMaskClick() {
  if (GameMaskSystem* mask = MaskSystem()) mask->OnMaskClick();
}

bool UIButtonMask::IsRaycastLocationValid(engine::Vec2, engine::Vec2) const {
  const GameMaskSystem* mask = MaskSystem();
  // Without a mask system the hit is refused, so the tap is not caught here.
  return mask && mask->CatchesTaps();
}

}  // namespace avg
