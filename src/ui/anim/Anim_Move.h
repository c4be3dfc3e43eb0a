#pragma once
// The stand-alone move: as Anim_NMove, with its own delay, easing and
// completion event; PlayOnStart (off by default) starts it by itself.
#include "engine/core/Component.h"
#include "src/ui/anim/AnimStandAloneFields.h"

namespace avg {

class Anim_Move : public engine::Component, public engine::TemplateLoadable {
 public:
  bool bUseWorldPos = false;
  bool bUseStartPos = false;
  bool bMoveOffset = false;
  engine::Vec3 StartPos{};
  engine::Vec3 EndPos{};
  AnimTiming timing;
  AnimEvent OnAnimComplete;

  void DoAnim();
  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Awake() override;
  void Start() override;
};

}  // namespace avg
