#pragma once
// Sets a flag: "Type" "main" for a main-data flag (kept across plays),
// "save" for a save-data flag of the running play, "key" its name, "value"
// an integer (absent or not a whole number: 0). Either way the story
// scripts' mirror of that flag map is refreshed at once. Without "Type" or
// "key", or with another type, nothing is set (logged). It reports its end
// and completes at once.
#include <string>
#include <string_view>

#include "src/story/commands/PassThroughAction.h"

namespace avg {

class TransferFlagAction : public PassThroughAction {
 public:
  TransferFlagAction() = default;
  explicit TransferFlagAction(std::string_view text);

  void Do() override;

  const std::string& FlagType() const { return m_type; }
  const std::string& Key() const { return m_key; }
  int Value() const { return m_value; }

 private:
  std::string m_type;
  std::string m_key;
  int m_value = 0;
  bool m_complete = false;  // both "Type" and "key" were given
};

}  // namespace avg
