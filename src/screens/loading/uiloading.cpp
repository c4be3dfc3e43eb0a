/*
 * Turns page data into the active state of the form's object. Collect prepares the template, and
 * Display and Redisplay both end in Refresh, after the base call, so isShow is applied last.
 */
#include "src/screens/loading/uiloading.h"

#include <any>

#include "engine/core/GameObject.h"
#include "src/core/Log.h"
#include "src/screens/loading/UILoadingModel.h"

namespace avg {

void uiloading::Collect() {
  BaseUIForm::Collect();
  if (engine::GameObject* root = transform()) {
    // The backdrop would darken the whole screen; the indicator only shows its mark.
    if (engine::GameObject* bg = root->Find("BG")) {
      m_MaskTrasf = bg;
      bg->SetActive(false);
    } else {
      Log::Plain::Error("[uiloading] the template has no child \"BG\"");
    }
  }
  CurrentUIType().UIForms_ShowMode = UIFormShowMode::Normal;
  CurrentUIType().UIForms_Type = UIFormType::PopUp;
}

void uiloading::Display() {
  BaseUIForm::Display();
  Refresh();
}

void uiloading::Redisplay() {
  BaseUIForm::Redisplay();
  Refresh();
}

void uiloading::Refresh() {
  // The pointer form of any_cast gives null for empty data instead of throwing, so the object then
  // keeps its state.
  const auto* model = std::any_cast<UILoadingModel>(&data);
  if (!model) return;
  if (engine::GameObject* o = transform()) o->SetActive(model->isShow);
}

}  // namespace avg
