/*
 * Drives the scene's entrance and exit by moving one mask object with tweens, each next stage
 * started from the completion callback of the one before. Start runs Init, MoveMaskIn, then Turn
 * and the second half of the sweep; MoveMaskOut runs the same path again but ends in Out, which
 * starts the script and destroys the scene object. Both directions also work without a mask, in
 * which case the changes happen at once.
 */
#include "src/extras/partner/ShowSelectPartnerUI.h"

#include "engine/canvas/RawImage.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "src/extras/partner/SelectPlayerMannager.h"

namespace avg {

namespace {

void Place(engine::GameObject* mask, float x, float turn) {
  mask->SetLocalPosition({x, 0, 0});
  mask->SetLocalEuler({0, 0, turn});
}

// Only x is animated; y and z keep the values the mask has when the tween is made.
engine::Tween MoveX(engine::GameObject* mask, float x) {
  const engine::Vec3 at = mask->LocalPosition();
  return engine::Tween::MoveLocal(mask, {x, at.y, at.z}, ShowSelectPartnerUI::kSweepSeconds);
}

}  // namespace

void ShowSelectPartnerUI::LoadFields(const engine::TemplateFields& fields) {
  rawImage = fields.ComponentRef<engine::RawImage>("rawImage");
  mRoleUI = fields.Object("mRoleUI");
}

void ShowSelectPartnerUI::OnCloned(const engine::CloneMap& map) {
  rawImage = map.Map(rawImage);
  mRoleUI = map.Map(mRoleUI);
}

void ShowSelectPartnerUI::Awake() { mgameObjects = &Owner(); }

engine::GameObject* ShowSelectPartnerUI::Mask() const {
  engine::RawImage* image = rawImage.Get();
  return image ? &image->Owner() : nullptr;
}

void ShowSelectPartnerUI::Start() {
  selectPlayerMannager = Owner().GetComponent<SelectPlayerMannager>();
  // MoveX starts from wherever the mask is, so it has to be placed at the left first.
  Init();
  MoveMaskIn();
}

void ShowSelectPartnerUI::Init() {
  if (engine::GameObject* mask = Mask()) Place(mask, kMaskStartX, 0);
}

void ShowSelectPartnerUI::Turn() {
  // The jump from 960 to -960 keeps both halves equally long: -2880 to 960 and -960 to 2880 are
  // each 3840 units, covered in the same kSweepSeconds.
  if (engine::GameObject* mask = Mask()) Place(mask, kMaskTurnX, 180);
}

void ShowSelectPartnerUI::MoveMaskIn() {
  engine::GameObject* mask = Mask();
  if (!mask) {
    // No mask to hide the change behind: the panels show at once.
    if (engine::GameObject* panels = mRoleUI.Get()) panels->SetActive(true);
    return;
  }
  engine::Ref<ShowSelectPartnerUI> self(this);
  MoveX(mask, kMaskCoverX).OnComplete([self] {
    ShowSelectPartnerUI* ui = self.Get();
    if (!ui) return;
    ui->Turn();
    ui->StartRoutine(ui->ShowPanels());
    if (engine::GameObject* m = ui->Mask()) MoveX(m, kMaskEndX);
  });
}

engine::Routine ShowSelectPartnerUI::ShowPanels() {
  if (engine::GameObject* panels = mRoleUI.Get()) panels->SetActive(true);
  co_await engine::Seconds{1};
}

void ShowSelectPartnerUI::MoveMaskOut() {
  if (!CanClick) return;
  Init();
  // Cleared before any tween starts, so a second click during the sweep cannot start the script
  // twice. Nothing in this class sets it again.
  CanClick = false;
  engine::GameObject* mask = Mask();
  if (!mask) {
    Out();
    return;
  }
  // The entrance sweep may still be running on the mask, and two tweens would compete for its
  // position.
  engine::TweenManager::Kill(mask);
  engine::Ref<ShowSelectPartnerUI> self(this);
  MoveX(mask, kMaskCoverX).OnComplete([self] {
    if (ShowSelectPartnerUI* ui = self.Get()) ui->Out();
  });
}

void ShowSelectPartnerUI::Out() {
  Turn();
  OutEnter();
  if (engine::GameObject* panels = mRoleUI.Get()) panels->SetActive(false);
  // The last callback needs the scene object alone, so it captures a Ref to that and not this
  // component. If the object is already gone, Get gives null and nothing is destroyed.
  engine::Ref<engine::GameObject> scene = mgameObjects;
  engine::GameObject* mask = Mask();
  if (!mask) {
    if (engine::GameObject* o = scene.Get()) engine::GameObject::Destroy(o);
    return;
  }
  MoveX(mask, kMaskEndX).OnComplete([scene] {
    if (engine::GameObject* o = scene.Get()) engine::GameObject::Destroy(o);
  });
}

void ShowSelectPartnerUI::OutEnter() {
  if (SelectPlayerMannager* manager = selectPlayerMannager.Get()) manager->Enter(manager->CurrentPartnerID);
}

}  // namespace avg
