#include "src/stage/masks/UIFadeMask.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "src/story/runner/AVGUtils.h"

namespace avg {

namespace {

engine::Ref<UIFadeMask>& Current() {
  static engine::Ref<UIFadeMask> current;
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

UIFadeMask::UIFadeMask() { Current() = engine::Ref<UIFadeMask>(this); }
UIFadeMask::UIFadeMask(const UIFadeMask& other) : engine::Component(other), Index(other.Index), FadeMask(other.FadeMask) {
  Current() = engine::Ref<UIFadeMask>(this);
}

UIFadeMask* UIFadeMask::Instance() { return Current().Get(); }

void UIFadeMask::Reset() {
  engine::GameObject& obj = Owner();
  obj.SetLocalScale({1, 1, 1});
  obj.SetLocalPosition({0, 0, 0});
  if (engine::RawImage* image = ImageOf(&obj)) {
    engine::Color c = image->GetColor();
    image->SetColor(engine::Color(1, 1, 1, c.a));
  }
}

engine::Color UIFadeMask::FadeColour(const engine::RawImage& image, std::string_view colorstr) {
  if (colorstr.empty()) return image.GetColor();
  if (std::optional<engine::Color> c = AVGUtils::tryHex2color(colorstr, 1)) return *c;
  engine::Log::Error(engine::Format("Fade mask: \"{0}\" is no colour (#RRGGBB); the mask keeps its own", colorstr));
  return image.GetColor();
}

engine::RawImage* UIFadeMask::ImageOf(engine::GameObject* obj) {
  engine::GameObject* child = obj ? obj->FindChild("Image") : nullptr;
  return child ? child->GetComponent<engine::RawImage>() : nullptr;
}

UIFadeMask* UIFadeMask::EnsureShape(engine::GameObject* obj) {
  if (!obj) return nullptr;
  UIFadeMask* mask = obj->GetComponent<UIFadeMask>();
  engine::RawImage* image = ImageOf(obj);
  if (mask && image) {
    if (!mask->FadeMask) mask->FadeMask = engine::Ref<engine::RawImage>(image);
    return mask;
  }
  if (!ShapeLogged()) {
    ShapeLogged() = true;
    engine::Log::Info("Fade masks: the pool's template has no mask shape; masks get a plain black \"Image\"");
  }
  if (!obj->HasRect()) {
    obj->SetAnchorMin({0.5f, 0.5f});
    obj->SetAnchorMax({0.5f, 0.5f});
    obj->SetPivot({0.5f, 0.5f});
  }
  if (!mask) mask = obj->AddComponent<UIFadeMask>();
  if (!image) {
    engine::GameObject* child = obj->FindChild("Image");
    if (!child) child = engine::GameObject::Create("Image", obj);
    child->SetAnchorMin({0, 0});
    child->SetAnchorMax({1, 1});
    child->SetPivot({0.5f, 0.5f});
    child->SetSizeDelta({0, 0});
    child->SetAnchoredPosition({0, 0});
    image = child->AddComponent<engine::RawImage>();
    image->SetColor(engine::Color(0, 0, 0, 1));
    image->SetRaycastTarget(false);
  }
  mask->FadeMask = engine::Ref<engine::RawImage>(image);
  return mask;
}

}  // namespace avg
