#pragma once
// Unlocks a gallery picture: adds the picture id (the whole text, an
// unsigned 32-bit number) to the main data's unlocked pictures unless it is
// there. A text that is no such number unlocks nothing (logged). It reports
// its end and completes at once.
#include <cstdint>
#include <optional>
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class UnlockCGAction : public PassThroughAction {
 public:
  explicit UnlockCGAction(std::string_view text = {});
  explicit UnlockCGAction(std::uint32_t id);

  void Do() override;

  std::optional<std::uint32_t> Id() const { return m_id; }

 private:
  std::optional<std::uint32_t> m_id;
};

}  // namespace avg
