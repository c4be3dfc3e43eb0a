#include "src/story/mask/GameMaskSystem.h"

#include "src/core/GameEntry.h"
#include "src/story/choice/UIMenuSet.h"
#include "src/story/movie/GameMovie.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/UIComponent.h"

namespace avg {

void GameMaskSystem::OnMaskClick() {
  switch (m_maskstate) {
    case ENUM_MASK_STATE::Movie:
      if (GameEntry::GEInstance()) {
        if (GameMovie* movie = GameEntry::GameMovieMgr()) movie->StopMovie();
      }
      break;
    case ENUM_MASK_STATE::HideUI:
      if (UIComponent* ui = GameEntry::GEInstance() ? GameEntry::UI() : nullptr) {
        ui->UnFreezeUI<UITalk>();
        ui->UnFreezeUI<UIMenuSet>();
      }
      m_maskstate = ENUM_MASK_STATE::None;
      break;
    case ENUM_MASK_STATE::EffectPlay:
    case ENUM_MASK_STATE::None:
      break;
  }
}

}  // namespace avg
