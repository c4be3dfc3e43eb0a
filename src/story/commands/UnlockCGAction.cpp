/*
 * Takes a picture id from script text or as a number and unlocks it when run; text that does not
 * parse leaves the id unset, and Do then only logs and completes.
 */
#include "src/story/commands/UnlockCGAction.h"

#include <string>

#include "src/core/GameRegistry.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"
#include "src/state/GameDataSystem.h"

namespace avg {

UnlockCGAction::UnlockCGAction(std::string_view text) {
  args = std::string(text);
  if (std::optional<std::uint32_t> id = ParseNumber<std::uint32_t>(text)) m_id = *id;
}

UnlockCGAction::UnlockCGAction(std::uint32_t id) : m_id(id) { args = std::to_string(id); }

void UnlockCGAction::Do() {
  // Tests whether an id is present, not its value, so picture 0 is passed on like the others.
  if (!m_id) {
    Log::Error("UnlockCGAction: \"{0}\" is no picture id; nothing is unlocked", args);
  } else if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>()) {
    data->UnlockCG(*m_id);
  } else {
    Log::Error("UnlockCGAction: no game data; picture {0} is not unlocked", *m_id);
  }
  PassThroughAction::Do();
}

}  // namespace avg
