/*
 * Counts the library tweens a stage tween has started and turns their separate ends into one
 * report to the command. Track raises m_FuncCount and OnTweenComplete lowers it; when none are
 * left, the tween is disposed and the callback runs. Update covers library tweens that stop
 * without completing. The static helpers at the end look up the back canvas or the record module
 * on each call and do nothing, or return a default, without it.
 */
#include "src/stage/tweens/BaseTween.h"

#include "engine/canvas/RawImage.h"
#include "engine/core/Format.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/stage/BackCanvasComponent.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/runner/AVGSpeedModeSystem.h"

namespace avg {

BaseTween::~BaseTween() {
  for (engine::Tween& tween : m_running) tween.Kill(false);
  for (engine::Tween& tween : m_oldTweens) tween.Kill(false);
}

void BaseTween::Execute() {
  _target = GetTarget();
  isExecute = true;
}

void BaseTween::Update(float /*time*/) {
  // Track clears isExecute, so true here means that no library tween was started and there is
  // nothing to watch.
  if (isExecute || m_reported || m_FuncCount <= 0 || m_running.empty()) return;
  for (const engine::Tween& tween : m_running)
    if (tween.IsActive()) return;
  Log::Plain::Warning(engine::Format("{0}: its object went away before the tween ended; counted as ended",
                                     _actionargs));
  // A single call must reach zero however many ends are outstanding: with two dropped tweens the
  // count would otherwise stop at 1.
  m_FuncCount = 1;
  OnTweenComplete();
}

void BaseTween::Init(const TweenArgs* args, Callback func, std::string actionargs) {
  _args = args;
  _func = std::move(func);
  _actionargs = std::move(actionargs);
}

void BaseTween::Init(const std::map<std::string, float>& fdict, const std::map<std::string, std::string>& sdict,
                     Callback func, std::string actionargs) {
  // The record may be null when the tween converts nothing; _args only borrows it from m_ownArgs.
  m_ownArgs = ConvertTweenArgs(fdict, sdict);
  _args = m_ownArgs.get();
  _func = std::move(func);
  _actionargs = std::move(actionargs);
  if (engine::GameObject* target = _target.Get())
    if (!target->ActiveInHierarchy()) target->SetActive(true);
}

// A direct call with nothing tracked takes the count from 0 to -1 and still reports, which is how
// CannotStart and the skip path finish.
void BaseTween::OnTweenComplete() {
  m_FuncCount -= 1;
  if (m_FuncCount > 0) return;
  if (m_reported) return;
  // Set before the dispose step and the callback, so a call made from inside either cannot report
  // again.
  m_reported = true;
  m_running.clear();
  TweenDispose();
  if (_func) _func();
}

bool BaseTween::Skipping() {
  const AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  return modes && modes->IsSkipping();
}

engine::Ease BaseTween::EaseOf() const { return engine::EaseFromNumber(_args ? _args->ease : 0); }

void BaseTween::CannotStart(std::string_view why) {
  Log::Plain::Error(engine::Format("Stage tween cannot start: {0} ({1}); counted as ended", why, _actionargs));
  isExecute = true;
  OnTweenComplete();
}

// The handler has to end in OnTweenComplete; otherwise the count stays up and the end is noticed
// only by Update, with a warning.
void BaseTween::Track(engine::Tween tween, std::function<void()> handler) {
  m_FuncCount += 1;
  isExecute = false;
  tween.OnComplete(std::move(handler));
  m_running.push_back(tween);
}

// Needs _args to be set, as the duration is read from it unchecked. The lambdas capture a Ref
// rather than the raw pointer, so they can tell when the image has been destroyed.
engine::Tween BaseTween::RawImageFade(engine::RawImage* image, float alpha) const {
  engine::Ref<engine::RawImage> ref(image);
  engine::Tween fade = engine::Tween::Fade(
      image, [ref] { return ref ? ref->GetColor() : engine::Color::White(); },
      [ref](engine::Color c) {
        if (ref) ref->SetColor(c);
      },
      alpha, _args->Time);
  fade.SetEase(EaseOf());
  return fade;
}

// ---- the back canvas and the record

engine::GameObject* TweenStage::Layer(int layer) {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  return canvas ? canvas->GetLayer(layer) : nullptr;
}

void TweenStage::RaiseLayerGroup() {
  if (BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>())
    canvas->UpdateChildLayer(static_cast<int>(ENUM_BACKCANVAS_CHILD::LAYER));
}

engine::Vec3 TweenStage::CanvasScale() {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  engine::GameObject* node = canvas ? canvas->MainCameraTransf() : nullptr;
  return node ? node->LocalScale() : engine::Vec3{1, 1, 1};
}

bool TweenStage::PictureLoaded() {
  BackCanvasComponent* canvas = GameRegistry::Get<BackCanvasComponent>();
  // ImageCreateAction sets this state to 0 when its load starts and to 1 when it is answered, also
  // after a failure, so 1 does not prove there is a picture.
  return !canvas || canvas->GetImgLoadCompleteState() == 1;
}

void TweenRecord::AddFadeOut(int layer, std::string_view text) {
  if (GameSaveDataCommandManager* record = GameRegistry::Get<GameSaveDataCommandManager>())
    record->AddFadeOutCommandInfo(layer, text);
}
void TweenRecord::RemoveFadeOut(int layer) {
  if (GameSaveDataCommandManager* record = GameRegistry::Get<GameSaveDataCommandManager>())
    record->RemoveFadeOutCommandInfo(layer);
}
bool TweenRecord::HasFadeOut(int layer) {
  const GameSaveDataCommandManager* record = GameRegistry::Get<GameSaveDataCommandManager>();
  return record && record->HasFadeOutCommandInfo(layer);
}
// Filed under the command kind alone, with no layer, unlike the fade-outs.
void TweenRecord::AddSlide(std::string_view text) {
  if (GameSaveDataCommandManager* record = GameRegistry::Get<GameSaveDataCommandManager>())
    record->AddCommandInfo(ENUM_SAVE_COMMAND::SlideTween, text);
}
void TweenRecord::RemoveSlide() {
  if (GameSaveDataCommandManager* record = GameRegistry::Get<GameSaveDataCommandManager>())
    record->RemoveCommandInfo(ENUM_SAVE_COMMAND::SlideTween);
}

}  // namespace avg
