#pragma once
// Run-time globals shared by several subsystems during one run; nothing in
// them is ever written to a file. The game data module creates the one
// instance in the second start-up phase and it lives for the whole run.
#include <map>
#include <string>
#include <string_view>

namespace avg {

class GameGlobalData {
 public:
  // Kept for the scripts' sake; nothing in the program sets or reads it.
  bool IsPlayOpenMovie = false;
  // The title music is playing: entering a story stops it and clears this.
  bool IsPlayBGMInHome = false;
  // The title's forms were set aside while a gallery replay runs, to be
  // restored when the title is entered again.
  bool IsFreezeUI = false;
  // Menus are refused; set and cleared together with IsFreezeUI.
  bool IsRestrictMenu = false;
  // Nothing in the program sets or reads it.
  bool IsUnlockAll = false;
  // The form class key of a preload form; empty for none. Nothing in the
  // program sets or reads it (the preload process keeps its own choice).
  std::string PreloadUIType;
  // Where the story goes when the current story function ends: the function
  // (empty for nowhere) and its script (empty for the current one).
  std::string JumpScriptName;
  std::string JumpFuncName;
  // The switch value each story function recorded at its start, under
  // "{script}|{function}". It only grows during a run: entries outlive
  // returns to the title, a later record of the same function overwrites.
  std::map<std::string, int, std::less<>> FuncStartFlagSwitchNum;
  // The index of the back-log's latest entry: 0 until the back-log is first
  // reset, -1 right after a reset.
  int HistoryIndex = 0;

  // Starts the switch table empty; the instance is usable without it (the
  // table is never missing), so calling it again only forgets the entries.
  void InitData() { FuncStartFlagSwitchNum.clear(); }

  // The key the switch table stores a function's value under.
  static std::string FunctionSwitchKey(std::string_view scriptname, std::string_view funcname);
  // The value recorded for the function; 0 when it recorded none.
  int GetFunctionSwitchFlag(std::string_view scriptname, std::string_view funcname) const;
  void SetFunctionSwitchFlag(std::string_view scriptname, std::string_view funcname, int value) {
    FuncStartFlagSwitchNum.insert_or_assign(FunctionSwitchKey(scriptname, funcname), value);
  }

  void ResetHistoryIndex() { HistoryIndex = -1; }
  void AddHistoryIndex() { ++HistoryIndex; }
};

}  // namespace avg
