#pragma once
// Every way into a story, within it and out of it: a new game, loading a
// slot (from the title or during a story), a gallery replay, a chapter start
// (from the title or during a story), a back-log jump, continuing in another
// function or script, and returning to the title. Each entry resets what its
// case needs, sets a transfer record as the current process's data and
// changes to the transfer process (or, returning, to the title). An entry
// called from another process than its own changes nothing.
//
// Created with the system manager; reached as GameEntry::GameSystem()->ProcessTransfer(),
// and below this folder as IProcessTransfer::Current().
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "src/state/IProcessTransfer.h"

namespace avg {

class GameSaveData;
class IProcess;
struct ProcessTransferInData;

class ProcessTransferSystem final : public IProcessTransfer {
 public:
  // ---- from the title (HomeWorld)
  // The configured start script and function, unless names are given.
  void HomeTransferToDungeonByNew(std::string_view scriptname, std::string_view funcname) override;
  void HomeTransferToDungeonByLoad(int savedataIndex) override;
  // Sets the title's forms aside; returning to the title brings them back.
  void HomeTransferToDungeonByAppreciateCG(std::string_view scriptname, std::string_view funcname) override;
  // With flags, they become the new play's save flags (and `name` its
  // player name); without flags `name` is not used.
  void HomeTransferToDungeonByMarching(std::string_view scriptname, std::string_view funcname,
                                       const std::map<std::string, int>& flagdic, std::string_view name) override;

  // ---- during a story (DramaWorld)
  void DungeonTrasnferToDungeonByMarching(std::string_view scriptname, std::string_view funcname,
                                          const std::map<std::string, int>& flagdic, std::string_view name) override;
  void DungeonTransferToDungeonByLoad(int savedataIndex) override;
  // Keeps the back-log and the script nodes.
  void DungeonTransferToDungeonByHistory(const GameScriptNode& nodedata) override;
  // Keep the stage, the sound and the back-log as they are.
  void DungeonTransferToDungeonByFunc(std::string_view funcname) override;
  void DungeonTransferToDungeonByScriptAndFunc(std::string_view scriptname, std::string_view funcname) override;

  // ---- out of the story, from any process
  // Tears the story down and changes to the title.
  void DungeonTransferToHome() override;
  // The same, then to the login.
  void DungeonTransferToSDKLogin() override;

  // Named as each reset step runs ("SoundManager.StopAll", ...), so the
  // order can be checked; left empty, nothing is told.
  std::function<void(std::string_view step)> onStep;

  // The reset steps the entries are made of (defined with them).
  enum class Step;

 private:
  void Run(std::initializer_list<Step> steps);
  void Note(std::string_view step) const;
  // The current process when it is of type `processType`, else null.
  static IProcess* CurrentIf(int processType);
  static void SetRecord(IProcess* process, ProcessTransferInData record);
  static void ChangeTo(int processType);
  // Save flags and hand-overs to the scripts, each noted.
  void SetSaveDataFlag(std::string_view key, int value);
  void SaveFlagsToScripts();
  void MainFlagsToScripts();
  void SetRoleName(std::string_view name);
  // Loads slot `index` as the active record, sets its switch value as the
  // save flag "switch" and hands the save flags (with `mainFlags` also the
  // main flags) to the scripts. The loaded record when it is whole and
  // names a story script and function; else null (an empty slot, no game
  // data), and a slot whose file is missing or damaged is refused before
  // anything is torn down: the previous record stays active, the reason is
  // logged and the player is told the save cannot be loaded.
  GameSaveData* LoadSlot(int index, bool mainFlags);
  void ShowCannotLoad();
  void TearDownToLeave();
};

}  // namespace avg
