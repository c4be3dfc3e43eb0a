#pragma once
// What the older story driver keeps for its text saves while a story plays:
// the finished commands a save must replay, grouped by their target name in
// the order they were kept, and the recovery request a loaded save makes.
// Writing and reading the save files sits on top of this (the slots, the
// header and the call-trace line); this is the part the driver fills in.
#include <string>
#include <string_view>
#include <vector>

#include "src/story/older/ActionStr.h"

namespace avg {

class LoadAndSave {
 public:
  struct Kept {
    std::string name;  // the command's target
    ActionStr action;
  };

  // Keeps the command under its target name.
  static void AddAction(std::string_view name, ActionStr action);
  // Forgets every command kept under the name.
  static void RemoveActions(std::string_view name);
  // Forgets the commands kept under the name with this class name.
  static void RemoveActionsByType(std::string_view name, std::string_view type);
  // Every kept command in the order it was kept.
  static const std::vector<Kept>& KeptActions();

  // The answer chosen at a function choice, for the older back-log.
  static void AddChosenRecord(int index);
  static const std::vector<int>& ChosenRecords();

  // A loaded save asks the next older stage to replay its commands and
  // rebuild its call stack from the trace text ("CallFile:a::4>..."), from
  // slot `slot`.
  static void RequestRecover(std::vector<ActionStr> actions, std::string traceText, int slot);
  static bool NeedRecover();
  static void SetNeedRecover(bool need);
  static const std::vector<ActionStr>& LoadAllData();
  static const std::string& RecoverTraces();
  static int LoadedSlot();

  // The kept commands and the recovery request go (a scene jump, the end
  // of the main scene).
  static void Uninit();
};

}  // namespace avg
