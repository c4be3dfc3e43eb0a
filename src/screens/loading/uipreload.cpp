/*
 * Feeds progress reports to the template's slider. Collect looks the slider up and keeps a
 * reference, which RefreshView checks again on each Display or Redisplay, so a form without one
 * still opens.
 */
#include "src/screens/loading/uipreload.h"

#include <any>

#include "engine/canvas/Slider.h"
#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/screens/loading/UIPreloadViewModel.h"

namespace avg {

void uipreload::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_Type = UIFormType::Normal;
  engine::GameObject* root = transform();
  engine::GameObject* child = root ? root->Find("Slider") : nullptr;
  engine::Slider* slider = child ? child->GetComponent<engine::Slider>() : nullptr;
  if (!slider) Log::Plain::Error("[" + UIName() + "] the template has no slider \"Slider\"");
  m_LoadingSlider = slider;
}

void uipreload::Display() {
  BaseUIForm::Display();
  RefreshView();
}

void uipreload::Redisplay() {
  BaseUIForm::Redisplay();
  RefreshView();
}

void uipreload::RefreshView() {
  const auto* view = std::any_cast<UIPreloadViewModel>(&data);
  if (!view) return;
  engine::Slider* slider = m_LoadingSlider.Get();
  if (!slider) return;
  // The range goes in before the position, so the position is set against the new limits: 0, 8 and
  // 2 put the slider a quarter along.
  slider->SetMinValue(static_cast<float>(view->minSlideValue));
  slider->SetMaxValue(static_cast<float>(view->maxSlideValue));
  slider->SetValue(view->curSlideValue);
}

}  // namespace avg
