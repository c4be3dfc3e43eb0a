#include "src/stage/masks/UISlideMask.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace avg {

namespace {

engine::Ref<UISlideMask>& Current() {
  static engine::Ref<UISlideMask> current;
  return current;
}
bool& ShapeLogged() {
  static bool logged = false;
  return logged;
}
const bool s_endsWithTheRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) {
  Current() = {};
  ShapeLogged() = false;
});

}  // namespace

UISlideMask::UISlideMask() { Current() = engine::Ref<UISlideMask>(this); }
UISlideMask::UISlideMask(const UISlideMask& other) : engine::Component(other), SlideMask(other.SlideMask) {
  Current() = engine::Ref<UISlideMask>(this);
}

UISlideMask* UISlideMask::Instance() { return Current().Get(); }

void UISlideMask::Reset() {
  Owner().SetLocalScale({1, 1, 1});
  Owner().SetLocalPosition({0, 0, 0});
}

UISlideMask* UISlideMask::EnsureShape(engine::GameObject* obj) {
  if (!obj) return nullptr;
  UISlideMask* mask = obj->GetComponent<UISlideMask>();
  if (mask && mask->SlideMask) return mask;
  if (!mask) mask = obj->AddComponent<UISlideMask>();
  engine::GameObject* child = obj->FindChild("Image");
  engine::RawImage* image = child ? child->GetComponent<engine::RawImage>() : nullptr;
  if (!image) {
    if (!ShapeLogged()) {
      ShapeLogged() = true;
      engine::Log::Info("Slide masks: the pool's template has no mask shape; masks get a plain black \"Image\"");
    }
    if (!obj->HasRect()) {
      obj->SetAnchorMin({0.5f, 0.5f});
      obj->SetAnchorMax({0.5f, 0.5f});
      obj->SetPivot({0.5f, 0.5f});
    }
    if (!child) child = engine::GameObject::Create("Image", obj);
    child->SetAnchorMin({0.5f, 0.5f});
    child->SetAnchorMax({0.5f, 0.5f});
    child->SetPivot({0.5f, 0.5f});
    image = child->AddComponent<engine::RawImage>();
    image->SetColor(engine::Color(0, 0, 0, 1));
    image->SetRaycastTarget(false);
  }
  mask->SlideMask = engine::Ref<engine::RawImage>(image);
  return mask;
}

}  // namespace avg
