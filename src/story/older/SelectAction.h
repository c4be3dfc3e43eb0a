#pragma once
// The plain choice of the older driver: one button per answer, each calling
// a script file. It stays Running until a button ends it (SelectButton).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/story/runner/ActionBase.h"

namespace avg {

class SelectAction : public ActionBase {
 public:
  struct Selection {
    std::string Content;      // the answer label
    std::string SelectStory;  // the script file the answer calls
  };
  struct Param {
    std::vector<Selection> Sel;
  };

  SelectAction() = default;
  explicit SelectAction(std::string_view /*json*/) {}

  // The shown choice; cleared when it ends.
  static SelectAction* instance;
  static inline std::int32_t maxSecond = 5;

  void Create(std::string_view /*json*/) override { state = ActionState::NotStart; }
  // Removes the plain buttons still shown, shows one per selection, and
  // lets a fast or automatic mode end where the preferences ask for it.
  void Do() override;
  void Update(float) override {}
  void End() override;
  // A choice is never replayed: the answer's script is in the call stack.
  engine::Routine Recover() override;

  float seconds = 0;
  Param p;
};

}  // namespace avg
