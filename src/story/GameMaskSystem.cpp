/*
 * Routes a mask click by the current mask state: Movie stops the movie, other states ignore the
 * click.
 */
#include "src/story/GameMaskSystem.h"

#include "src/core/GameEntry.h"
#include "src/story/GameMovie.h"

namespace avg {

void GameMaskSystem::OnMaskClick() {
  switch (m_maskstate) {
    case ENUM_MASK_STATE::Movie:
      if (GameEntry::GEInstance()) {
        if (GameMovie* movie = GameEntry::GameMovieMgr()) movie->StopMovie();
      }
      break;
    default:
      break;
  }
}

}  // namespace avg
