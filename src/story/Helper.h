#pragma once
// The command interface the story scripts call (its operations come with the
// story engine).
namespace avg {

class Helper {
 public:
  // Called once at game start; nothing to prepare.
  static void Init() {}
};

}  // namespace avg
