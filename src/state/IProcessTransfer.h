#pragma once
// The transfers into, within and out of a story, as the parts below the
// wiring call them: the title's start button, the save and load screens,
// the galleries and the chapter screen, the end of a story function and the
// return to the title. The process transfer (src/frame ProcessTransferSystem,
// reached there as GameRegistry::Get<ProcessTransferSystem>()) fills it in;
// Current() is that system while the game's system manager lives.
#include <map>
#include <string>
#include <string_view>

namespace avg {

class GameScriptNode;

class IProcessTransfer {
 public:
  // The running game's transfers; null while there is no system manager.
  static IProcessTransfer* Current() { return s_current; }

  virtual void HomeTransferToDungeonByNew(std::string_view scriptname, std::string_view funcname) = 0;
  virtual void HomeTransferToDungeonByLoad(int savedataIndex) = 0;
  virtual void HomeTransferToDungeonByAppreciateCG(std::string_view scriptname, std::string_view funcname) = 0;
  virtual void HomeTransferToDungeonByMarching(std::string_view scriptname, std::string_view funcname,
                                               const std::map<std::string, int>& flagdic, std::string_view name) = 0;
  virtual void DungeonTrasnferToDungeonByMarching(std::string_view scriptname, std::string_view funcname,
                                                  const std::map<std::string, int>& flagdic,
                                                  std::string_view name) = 0;
  virtual void DungeonTransferToDungeonByLoad(int savedataIndex) = 0;
  virtual void DungeonTransferToDungeonByHistory(const GameScriptNode& nodedata) = 0;
  virtual void DungeonTransferToDungeonByFunc(std::string_view funcname) = 0;
  virtual void DungeonTransferToDungeonByScriptAndFunc(std::string_view scriptname, std::string_view funcname) = 0;
  virtual void DungeonTransferToHome() = 0;
  virtual void DungeonTransferToSDKLogin() = 0;

 protected:
  // The newest instance is the current one, until it ends.
  IProcessTransfer() { s_current = this; }
  ~IProcessTransfer() {
    if (s_current == this) s_current = nullptr;
  }
  IProcessTransfer(const IProcessTransfer&) = delete;
  IProcessTransfer& operator=(const IProcessTransfer&) = delete;

 private:
  static inline IProcessTransfer* s_current = nullptr;
};

}  // namespace avg
