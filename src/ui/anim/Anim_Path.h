#pragma once
// Moves `target` (or its own object) along Paths: placed at the first point,
// then along the rest over Duration, looping endlessly with LoopThisAnim.
// PlayOnStart (on by default) plays it before its first frame.
#include <functional>
#include <vector>

#include "engine/canvas/TemplateFields.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenCore.h"

namespace avg {

class Anim_Path : public engine::Component, public engine::TemplateLoadable {
 public:
  engine::Ref<engine::GameObject> target;
  bool PlayOnStart = true;
  bool LoopThisAnim = false;
  engine::LoopType AnimLoopType = engine::LoopType::Restart;
  bool UseWorldPos = false;
  float Duration = 1;
  engine::PathType Pathtype = engine::PathType::CatmullRom;
  bool ClosePath = false;
  std::vector<engine::Vec3> Paths;
  std::function<void()> completeCallBack;

  void Play();
  void SetOnComplete(std::function<void()> callBack) { completeCallBack = std::move(callBack); }

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override { target = map.Map(target); }
  void Start() override;

 private:
  bool usable_ = true;
};

}  // namespace avg
