#pragma once
// Button companion: runs the form's click handler, then plays the button's
// sound effect (the sound-table id in `soundid`; empty or not a number
// clicks silently).
#include <functional>
#include <string>

#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Button;
}

namespace avg {

class ButtonSoundEffect : public engine::Component, public engine::TemplateLoadable {
 public:
  // Template field: "soundid" (text or number).
  void LoadFields(const engine::TemplateFields& fields) override;

  // Sets the click handler, replacing any earlier one.
  void AddBtnClick(std::function<void()> handle) { m_ClickEvent = std::move(handle); }

  void Start() override;
  // What a click does; the button's listener calls it.
  void OnClick();

  std::string soundid;

 private:
  engine::Ref<engine::Button> m_btn;
  std::function<void()> m_ClickEvent;
};

}  // namespace avg
