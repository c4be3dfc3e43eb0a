/*
 * Hands the preferences and the older stage a set of lambdas that reach the click mask, the named
 * objects and the tweens, and clears process-wide state when a run ends. The dialog, mask and
 * pictures are looked up at each call, so the hooks can be installed before these exist.
 */
#include "src/stage/objects/OlderDriverHooks.h"

#include <utility>

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "src/stage/objects/AnimManager.h"
#include "src/stage/objects/ObjectManager.h"
#include "src/stage/tweens/TweenAction.h"
#include "src/state/Setting.h"
#include "src/story/mask/ClickMask.h"
#include "src/story/older/AVGStage.h"
#include "src/ui/AvgInput.h"
#include "src/story/older/Dialog.h"
#include "src/story/older/LoadAndSave.h"

namespace avg {

void InstallOlderDriverHooks() {
  // Only the alpha changes, so a hidden mark stays registered and can be found again to be shown.
  Setting::SetModeMarkHook([](std::string_view name, bool show) {
    engine::RawImage* img = ObjectManager::GetImage(name);
    if (!img) return;
    engine::Color c = img->GetColor();
    c.a = show ? 1.0f : 0.0f;
    img->SetColor(c);
  });
  Setting::SetClickHook([] {
    Dialog* dialog = Dialog::instance;
    ClickMask* mask = ClickMask::Instance();
    if (dialog && !dialog->IsTyping && mask) mask->Click();
  });
  Setting::SetStopClicksHook([] { ClickMask::StopSimulate(); });
  Setting::ScreenHooks screen;
  screen.find = [](std::string_view name) { return ObjectManager::Get(name); };
  screen.maskCatches = [] { return ClickMask::IsWaitingClick(); };
  screen.setMaskCatches = [](bool catches) {
    if (ClickMask* mask = ClickMask::Instance()) mask->detectClick(catches);
  };
  screen.scaleX = [](engine::GameObject* window, float scaleX, float time) {
    // A tween still running on the window would go on writing its scale against the new one, so it
    // is ended first, also when the scale is set at once.
    engine::TweenManager::Kill(window);
    if (time <= 0) {
      const engine::Vec3 s = window->LocalScale();
      window->SetLocalScale({scaleX, s.y, s.z});
      return;
    }
    engine::Tween::ScaleX(window, scaleX, time);
  };
  Setting::SetScreenHooks(std::move(screen));
  AVGStage::JumpSceneHooks() = {[] { AnimManager::Uninit(); }};
}

void ResetOlderDriver() {
  LoadAndSave::Reset();
  AnimManager::Uninit();
  AvgInput::Reset();
  AVGStage::jump2FileFromScene.clear();
  // MixAction takes a pending reload as the older scene still being there, so the flag must not
  // survive into another run.
  AVGStage::ClearReloadPending();
  TweenAction::originPosDict().clear();
  Setting::leadRole.clear();
  Setting::maskEnabled = Setting::nameEnabled = Setting::dlgEnabled = Setting::screenHidden = false;
}

}  // namespace avg
