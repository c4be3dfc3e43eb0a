/*
 * Names the current advance mode on a badge and returns to normal mode when it is tapped. Display
 * and Redisplay both go through Refresh, which turns the mode in the form's data into a name.
 */
#include "src/story/talk/UISpeedMode.h"

#include <any>

#include "engine/canvas/Button.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGSpeedModeSystem.h"

namespace avg {

const char* UISpeedMode::SpriteOf(ENUM_SPEEDMODE mode) {
  switch (mode) {
    case ENUM_SPEEDMODE::Auto: return "Auto";
    case ENUM_SPEEDMODE::SpeedForce: return "Force";
    case ENUM_SPEEDMODE::SpeedRead: return "Read";
    default: return "";
  }
}

void UISpeedMode::Collect() {
  // Set before the root check, so the form's type holds even without a root.
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  CurrentUIType().UIForms_Type = UIFormType::Fixed;
  engine::GameObject* root = transform();
  if (!root) return;
  if (engine::GameObject* img = root->Find("ModeImg")) m_Sc = img->GetComponent<engine::Text>();
  engine::GameObject* mask = root->Find("BtnMask");
  m_BtnMask = mask ? mask->GetComponent<engine::Button>() : nullptr;
  if (engine::Button* button = m_BtnMask.Get()) {
    // Captures nothing and looks the speed system up at tap time, so it holds no pointer to this
    // form.
    button->OnClick().AddListener([] {
      if (AVGSpeedModeSystem* modes = CurrentSpeedModeSystem()) modes->ChangeNormalMode(false);
    });
  } else {
    Log::Error("[UISpeedMode] The template has no button \"BtnMask\"; the badge cannot stop the mode");
  }
}

void UISpeedMode::Display() {
  BaseUIForm::Display();
  Refresh();
}

void UISpeedMode::Redisplay() {
  BaseUIForm::Redisplay();
  Refresh();
}

void UISpeedMode::Refresh() {
  const SpeedModeViewModel* model = std::any_cast<SpeedModeViewModel>(&data);
  if (!model) return;
  const char* sprite = SpriteOf(model->SpeedMode);
  // A mode without a name, such as Normal, changes nothing: after Auto the badge still reads
  // "Auto".
  if (!*sprite) return;
  // Stored even without a text element, so SpriteName still reports it.
  m_sprite = sprite;
  if (engine::Text* text = m_Sc.Get()) text->SetText(m_sprite);
}

}  // namespace avg
