#pragma once
// Records the function-start switch of the story function being played:
// "switch" (an integer) goes into the run-time globals' switch table under
// "{script}|{function}" of the story module's current script and function.
// A missing or non-integer switch stores nothing (logged). It reports its
// end and completes at once.
#include <optional>
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class FlagSaveAction : public PassThroughAction {
 public:
  FlagSaveAction() = default;
  explicit FlagSaveAction(std::string_view text);

  void Do() override;

  std::optional<int> Switch() const { return m_switch; }

 private:
  std::optional<int> m_switch;
};

}  // namespace avg
