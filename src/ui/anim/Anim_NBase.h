#pragma once
// Base of the interface animations with one contract: each run is one
// sequence whose id names the target and the kind (TweldoHelper), a restart
// first stops the last run (this component's own, or every tween of the
// kind on the target), optional loops, and begin and complete events.
//
// Template fields: AnimExcType, TargetTransform ({"ref": id}), InvokeTime,
// Delay, Duration, EaseType (number or name), PlayOnStart, LoopThisAnim,
// LoopCount, AnimLoopType, FinishLastAnim, OnAnimBegin, OnAnimComplete.
// A target that names a missing object or an unknown easing leaves the
// component still: it never animates, and the form around it works on.
#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "src/ui/TweldoHelper.h"
#include "src/ui/anim/AnimEvent.h"

namespace avg {

enum class EAnimExclusiveType : int { EAET_Self = 0, EAET_SameType = 1 };

class Anim_NBase : public engine::Component, public engine::TemplateLoadable {
 public:
  EAnimExclusiveType AnimExcType = EAnimExclusiveType::EAET_Self;
  engine::Ref<engine::GameObject> TargetTransform;
  float InvokeTime = 0;
  float Delay = 0;
  float Duration = 1;
  engine::Ease EaseType = engine::Ease::Linear;
  bool PlayOnStart = true;
  bool LoopThisAnim = false;
  int LoopCount = 1;
  engine::LoopType AnimLoopType = engine::LoopType::Restart;
  bool FinishLastAnim = true;
  AnimEvent OnAnimBegin;
  AnimEvent OnAnimComplete;
  engine::Sequence AnimSequence;

  virtual void DoAnim();
  void StopAnim();
  float GetDuration() const { return Duration; }
  void SetDuration(float d) { Duration = d; }
  // False once a template field could not be read; the component then stays still.
  bool Usable() const { return usable_; }

  void LoadFields(const engine::TemplateFields& fields) override;
  void Awake() override;
  void Start() override;
  void OnCloned(const engine::CloneMap& map) override;

  // Lets templates call DoAnim and StopAnim by name.
  static void RegisterMessages();

 protected:
  virtual void AddAnim(engine::Sequence& seq, engine::GameObject* trans, float duration, engine::Ease easeType) = 0;
  virtual TweldoHelper::ETweenType TweenType() const = 0;
  void OnAnim_Begin() { OnAnimBegin.Invoke(); }
  void OnAnim_Complete() { OnAnimComplete.Invoke(); }
  void MarkUnusable() { usable_ = false; }

 private:
  bool usable_ = true;
};

}  // namespace avg
