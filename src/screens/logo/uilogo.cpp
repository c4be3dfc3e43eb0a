#include "src/screens/logo/uilogo.h"

#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/tween/WidgetTweens.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/screens/logo/GameLogoSystem.h"

namespace avg {

uilogo::uilogo() = default;

uilogo::~uilogo() { *m_alive = false; }

std::optional<std::vector<std::string>> uilogo::GetPreLoadList() const {
  return std::vector<std::string>{kPictureBundle};
}

void uilogo::Collect() {
  CurrentUIType().UIForms_Type = UIFormType::Normal;
  _logolist.clear();
  engine::GameObject* root = transform();
  if (!root) return;
  engine::Ref<engine::Image>* fields[] = {&_logo1, &_logo2, &_logo3, &_logo4, &_logo5, &_logo6};
  for (int i = 0; i < 6; ++i) {
    engine::GameObject* child = root->Find("logo" + std::to_string(i + 1));
    if (!child) continue;
    engine::Image* image = child->GetComponent<engine::Image>();
    if (!image) {
      Log::Plain::Error(engine::Format("[uilogo] logo{0} has no image; it is left out", i + 1));
      continue;
    }
    *fields[i] = image;
    if (i > 0) _logolist.emplace_back(image);
  }
  engine::GameObject* mask = root->Find("mask");
  if (!mask) {
    Log::Plain::Error("[uilogo] The template has no \"mask\": taps cannot skip the logos");
    return;
  }
  if (engine::Image* image = mask->GetComponent<engine::Image>()) {
    engine::Color c = image->GetColor();
    c.a = 0;
    image->SetColor(c);
  }
  _btnmask = mask->GetComponent<engine::Button>();
  engine::Button* button = _btnmask.Get();
  if (!button) {
    Log::Plain::Error("[uilogo] \"mask\" has no button: taps cannot skip the logos");
    return;
  }
  // Bound to the button itself, not through a sound companion: the tap on
  // the last picture unloads the form, button included, inside this click,
  // so nothing may run on the button after the handler.
  button->OnClick().AddListener([this] { OnLogoClick(); });
}

void uilogo::Display() {
  BaseUIForm::Display();
  RefreshView();
}

void uilogo::RefreshView() {
  // A picture gone since Collect is skipped like one never there.
  while (_index >= 0 && static_cast<std::size_t>(_index) < _logolist.size() && !_logolist[_index].Get()) ++_index;
  if (_index < 0 || static_cast<std::size_t>(_index) >= _logolist.size()) {
    CloseUIForm();
    GameLogoSystem* logos = GameRegistry::Get<GameLogoSystem>();
    if (!logos) {
      Log::Plain::Error("[uilogo] No logo system: the logos cannot move on");
      return;
    }
    // Leaving the logo process unloads this form: nothing of it is touched after this.
    logos->LogoSysComplete();
    return;
  }
  engine::Image* image = _logolist[_index].Get();
  engine::Color fadeOut = image->GetColor();
  fadeOut.a = 0;
  const engine::Color shown{fadeOut.r, fadeOut.g, fadeOut.b, 1.0f};
  _tweener = engine::WidgetTweens::Color(image, shown, kFadeSeconds);
  _tweener.OnComplete([this, image, fadeOut] { OnFadeInComplete(image, fadeOut); });
}

void uilogo::OnFadeInComplete(engine::Image* image, engine::Color fadeOut) {
  // The tween is the image's: it only completes while the image lives.
  if (isClickComplete) {
    image->SetColor(fadeOut);
    Next();
    return;
  }
  _tweener = engine::WidgetTweens::Color(image, fadeOut, kFadeSeconds);
  _tweener.OnComplete([this] { Next(); });
}

void uilogo::Next() {
  ++_index;
  RefreshView();
}

void uilogo::OnLogoClick() {
  std::shared_ptr<bool> alive = m_alive;
  isClickComplete = true;
  _tweener.Complete();
  if (!*alive) return;
  isClickComplete = false;
}

}  // namespace avg
