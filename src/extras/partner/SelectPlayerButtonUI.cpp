#include "src/extras/partner/SelectPlayerButtonUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace avg {

void SelectPlayerButtonUI::LoadFields(const engine::TemplateFields& fields) {
  Movedistance = fields.Float("Movedistance", Movedistance);
  Speed = fields.Float("Speed", Speed);
}

void SelectPlayerButtonUI::Start() {
  StartPos = Owner().LocalPosition();
  m_started = true;
}

void SelectPlayerButtonUI::OnEnable() { Step(Movedistance, 2); }

void SelectPlayerButtonUI::Step(float by, int left) {
  engine::Ref<SelectPlayerButtonUI> self(this);
  engine::Tween::MoveLocalBy(&Owner(), {by, 0, 0}, Speed).OnComplete([self, by, left] {
    SelectPlayerButtonUI* bob = self.Get();
    if (bob && left > 0 && bob->Owner().ActiveInHierarchy() && bob->Enabled()) bob->Step(-by, left - 1);
  });
}

void SelectPlayerButtonUI::OnDisable() {
  engine::TweenManager::Kill(&Owner());
  // Before its first frame the start position is not known yet; the
  // object has not moved from it either.
  if (m_started) Owner().SetLocalPosition(StartPos);
}

}  // namespace avg
