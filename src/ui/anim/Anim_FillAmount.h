#pragma once
// Fills an image from StartValue to EndValue, frame by frame, over Duration
// once BeginFillAmount has run; `completeRemove` is shown while it fills and
// hidden once the time is up. Its sequence only delays and reports. The
// fill holds while TweldoHelper::IsPaused.
#include "src/ui/anim/Anim_NBase.h"

namespace engine { class Image; }

namespace avg {

class Anim_FillAmount : public Anim_NBase {
 public:
  float StartValue = 0;
  float EndValue = 1;
  engine::Ref<engine::GameObject> completeRemove;
  float timeDuration = 0;
  engine::Ref<engine::Image> targetImage;
  float time = 0;

  void BeginFillAmount();
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Update() override;

 protected:
  void AddAnim(engine::Sequence&, engine::GameObject*, float, engine::Ease) override {}
  TweldoHelper::ETweenType TweenType() const override { return TweldoHelper::ETweenType::ETT_FillAmount; }
};

}  // namespace avg
