/*
 * Drives a slider from the combined progress of its loaders, frame by frame, then fires a one-time
 * Lua callback and hides its object. Start publishes the component as the live bar, and the static
 * calls do nothing while there is none.
 */
#include "src/assets/loaders/Loading.h"

#include "engine/canvas/Slider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace avg {

namespace {

engine::Ref<Loading>& Live() {
  static engine::Ref<Loading> live;
  return live;
}

}  // namespace

Loading* Loading::instance() { return Live().Get(); }

void Loading::AddLoader(AbstractResourceLoader* loader) {
  Loading* bar = instance();
  if (!bar) return;
  bar->addLoader(loader);
  if (!bar->Owner().ActiveSelf()) {
    bar->Owner().SetActive(true);
    if (engine::Slider* s = bar->Slider.Get()) s->SetValue(0);
  }
}

void Loading::SetFinished(engine::LuaFunction function) {
  if (Loading* bar = instance()) bar->onfinished = std::move(function);
}

void Loading::Awake() {
  if (!Slider) Slider = Owner().GetComponent<engine::Slider>();
}

void Loading::Start() { Live() = this; }

// A bar that a later one has replaced must leave its successor registered.
void Loading::OnDestroy() {
  if (Live().Get() == this) Live() = nullptr;
}

void Loading::Update() {
  const float progress = lmgr.GetProgress();
  if (engine::Slider* s = Slider.Get()) s->SetValue(progress);
  // The exact comparison works because GetProgress returns 1 only for a finished or empty set.
  if (progress != 1) return;
  // Forgotten before the call: the function may hand the bar new loaders.
  engine::LuaFunction finished = std::move(onfinished);
  onfinished = engine::LuaFunction();
  if (finished.Valid()) finished.Call();
  Owner().SetActive(false);
}

}  // namespace avg
