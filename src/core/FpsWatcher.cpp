#include "src/core/FpsWatcher.h"

#include <malloc.h>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Text.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace avg {

FpsWatcher::FpsWatcher(float sensitivity) : _sensitivity(sensitivity) {
  engine::GameObject* canvasObject = engine::GameObject::Create("__FPSCanvas__");
  canvasObject->DontDestroyOnLoad();
  auto* canvas = canvasObject->AddComponent<engine::Canvas>();
  canvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
  engine::GameObject* textObject = engine::GameObject::Create("FPSText", canvasObject);
  textObject->SetAnchorMin({0, 1});
  textObject->SetAnchorMax({0, 1});
  textObject->SetPivot({0, 1});
  // Zero from its top-left anchor, so the text sits in the screen's corner.
  textObject->SetAnchoredPosition3D({0, 0, 0});
  textObject->SetRectSize({400, 100});
  auto* text = textObject->AddComponent<engine::Text>();
  text->SetFontSize(28);
  // An overlay only: taps in the corner go to the forms beneath.
  text->SetRaycastTarget(false);
  _cacheText = text;
  _canvas = canvasObject;
}

FpsWatcher::~FpsWatcher() {
  if (engine::Runtime::Current())
    if (engine::GameObject* c = _canvas.Get()) engine::GameObject::Destroy(c);
}

std::string FpsWatcher::Watch(std::string_view format, float value) {
  _value = _value * _sensitivity + value * (1 - _sensitivity);
  return engine::Format(format, _value);
}

void FpsWatcher::Update() {
  const std::uint64_t frame = engine::Time::FrameCount();
  if (frame % 30 != 0 && !_cacheMemoryStr.empty() && !_cacheFPSStr.empty()) return;
  // The program has no managed heap; the allocator's bytes in use stand in for it.
  const double kilobytes = static_cast<double>(mallinfo2().uordblks) / 1024.0;
  _cacheMemoryStr = engine::Format("Memory: {0:F3}KB", kilobytes);
  const float dt = engine::Time::UnscaledDeltaTime();
  _cacheFPSStr = Watch("FPS: {0:N0}", dt > 0 ? 1.0f / dt : 0.0f);
  if (engine::Text* text = _cacheText.Get()) text->SetText(_cacheMemoryStr + "\n" + _cacheFPSStr);
}

void FpsWatcher::Clear() {
  if (engine::Text* text = _cacheText.Get()) text->SetText("");
}

}  // namespace avg
