#pragma once
// The partner-selection scene's sweeps. At start a mask sweeps in from the
// left until it covers the screen, the partner panels appear under it, and
// it sweeps on to the right, revealing them. Leaving (MoveMaskOut, once)
// sweeps it in again; under cover the chosen partner's script starts and the
// panels go; the mask sweeps away and the scene's object is destroyed.
//
// Template fields: "rawImage" (the mask's RawImage), "mRoleUI" (the panels'
// object). The SelectPlayerMannager sits on the same object.
#include "engine/canvas/Template.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class RawImage;
}  // namespace engine

namespace avg {

class SelectPlayerMannager;

class ShowSelectPartnerUI : public engine::Component, public engine::TemplateLoadable {
 public:
  // Local x of the mask: off to the left, covering, off to the right.
  static constexpr float kMaskStartX = -2880;
  static constexpr float kMaskCoverX = 960;
  static constexpr float kMaskTurnX = -960;
  static constexpr float kMaskEndX = 2880;
  static constexpr float kSweepSeconds = 1;

  void LoadFields(const engine::TemplateFields& fields) override;
  void OnCloned(const engine::CloneMap& map) override;
  void Awake() override;
  void Start() override;

  // The mask off to the left, unturned.
  void Init();
  void MoveMaskIn();
  // The leaving sweep; only while CanClick.
  void MoveMaskOut();
  // Under cover of the leaving sweep: the partner's script, the panels go,
  // the mask sweeps away.
  void Out();
  void OutEnter();

  engine::Ref<engine::RawImage> rawImage;
  engine::Ref<engine::GameObject> mRoleUI;
  engine::Ref<engine::GameObject> mgameObjects;
  engine::Ref<SelectPlayerMannager> selectPlayerMannager;
  bool CanClick = true;

 private:
  engine::GameObject* Mask() const;
  // Mask at the turning point, turned half round (its soft edge trails).
  void Turn();
  engine::Routine ShowPanels();
};

}  // namespace avg
