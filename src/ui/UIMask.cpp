/*
 * Finds the mask image, makes it transparent, and later fades it as the page data asks. One
 * completion closure does the closing and then the caller's action; it runs after the tween, or at
 * once when there is no image, so the caller's action is not lost.
 */
#include "src/ui/UIMask.h"

#include <any>

#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/tween/WidgetTweens.h"
#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIMaskViewModel.h"

namespace avg {

void UIMask::Collect() {
  BaseUIForm::Collect();
  CurrentUIType().UIForms_Type = UIFormType::Mask;
  (void)m_isFade;
  engine::GameObject* root = transform();
  engine::GameObject* mask = root ? root->Find("mask") : nullptr;
  engine::Image* image = mask ? mask->GetComponent<engine::Image>() : nullptr;
  if (!image) {
    Log::Plain::Error("[UIMask] the template has no image \"mask\"");
    return;
  }
  m_Img = image;
  image->SetAlpha(0);
}

void UIMask::RefreshView() {
  // Empty page data or data of another type gives null, and the view stays as it is.
  const auto* model = std::any_cast<UIMaskViewModel>(&data);
  if (!model) return;
  m_ExceHandle = model->ExecHandle;
  engine::Image* image = m_Img.Get();
  const bool show = model->isShow;
  // Copied into the closure, so the action can still run once the form is gone.
  std::function<void()> handle = m_ExceHandle;
  // The tween may outlast the form: the close goes by key through the facade.
  auto done = [key = UIName(), show, handle] {
    if (!show)
      if (UIComponent* ui = GameRegistry::Get<UIComponent>()) ui->CloseUIForm(key);
    if (handle) handle();
  };
  if (!image) {
    done();
    return;
  }
  engine::WidgetTweens::Fade(image, show ? 1.0f : 0.0f, kFadeSeconds).OnComplete(done);
}

}  // namespace avg
