/*
 * Turns a caught tap into the action of the current mask state; HideUI is the one case that also
 * changes the state here.
 */
#include "src/story/mask/GameMaskSystem.h"

#include "src/story/choice/UIMenuSet.h"
#include "src/core/GameRegistry.h"
#include "src/story/movie/GameMovie.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/UIComponent.h"

namespace avg {

void GameMaskSystem::OnMaskClick() {
  switch (m_maskstate) {
    case ENUM_MASK_STATE::Movie:
      if (GameMovie* movie = GameRegistry::Get<GameMovie>()) movie->StopMovie();
      break;
    case ENUM_MASK_STATE::HideUI:
      if (UIComponent* ui = GameRegistry::Get<UIComponent>()) {
        ui->UnFreezeUI<UITalk>();
        ui->UnFreezeUI<UIMenuSet>();
      }
      // Outside the check for the UI, so the mask lets taps through again even when there were no
      // windows to restore.
      m_maskstate = ENUM_MASK_STATE::None;
      break;
    case ENUM_MASK_STATE::EffectPlay:
    case ENUM_MASK_STATE::None:
      break;
  }
}

}  // namespace avg
