#pragma once
// One stage-state record: for each visible or audible thing a loaded save
// must rebuild, the argument text of the command that recreates it. Every
// map keeps insertion order (see InsertionOrderMap), which is the order the
// list form and the replay follow.
//
// The record itself never refreshes anything; GameSaveDataCommandManager
// wraps these operations and tells the talk system when the stage changed.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/InsertionOrderMap.h"

namespace avg {

// A rectangle handed to the background rewrite (position and size in stage units).
struct SaveCommandRect {
  float x = 0, y = 0, width = 0, height = 0;
};

class GameSaveDataCommand {
 public:
  GameSaveDataCommand() = default;
  GameSaveDataCommand(const GameSaveDataCommand&) = delete;
  GameSaveDataCommand& operator=(const GameSaveDataCommand&) = delete;

  // ---- the fixed kinds, at most one text a kind
  InsertionOrderMap<ENUM_SAVE_COMMAND, std::string> CommandDic;
  // ---- the keyed entries
  // Looping sound per sound channel.
  InsertionOrderMap<std::string, std::string> LoopSECommandDic;
  // Fade-out mask per stage layer value.
  InsertionOrderMap<std::int32_t, std::string> FadeOutCommandDic;
  // Effect per instance number; after a flag change "{play}~{flag}".
  InsertionOrderMap<std::uint32_t, std::string> EffectCommandDic;
  // Character state per name, cut-in state per group name ("c_" marks a cut-in).
  InsertionOrderMap<std::string, std::string> RoleCommandDic;
  // Background argument text per background key (its seed in decimal).
  InsertionOrderMap<std::string, std::string> BGCommandDic;

  // The record's own store of a fixed kind: a slide tween is kept at its end
  // state (" t:0"), a foreground fully shown (" alpha:1"), and every text
  // replays at once (" imme:true"). The module's AddCommandInfo stores the
  // text as it is given.
  void AddCommandInfo(ENUM_SAVE_COMMAND key, std::string_view args);
  bool RemoveCommandInfo(ENUM_SAVE_COMMAND key) { return CommandDic.Remove(key); }
  bool HasCommandInfo(ENUM_SAVE_COMMAND key) const { return CommandDic.Contains(key); }
  // Rewrites a fixed kind's text with a value's text: for FG and Item the
  // first "a:" part becomes "a:{value}", for AdjustLayer the first part
  // becomes the value; other kinds keep their parts. The text is re-joined
  // and trimmed. False (nothing stored) when the kind has no text or an
  // empty one.
  bool UpdateCommandInfo(ENUM_SAVE_COMMAND key, std::string_view value);

  void AddLoopSECommandInfo(std::string_view channel, std::string_view args) {
    LoopSECommandDic.Set(std::string(channel), std::string(args));
  }
  bool RemoveLoopSECommandInfo(std::string_view channel) { return LoopSECommandDic.Remove(std::string(channel)); }

  void AddFadeOutCommandInfo(std::int32_t layer, std::string_view args) {
    FadeOutCommandDic.Set(layer, std::string(args));
  }
  bool RemoveFadeOutCommandInfo(std::int32_t layer) { return FadeOutCommandDic.Remove(layer); }
  bool HasFadeOutCommandInfo(std::int32_t layer) const { return FadeOutCommandDic.Contains(layer); }

  void AddEffectCommandInfo(std::uint32_t id, std::string_view args) { EffectCommandDic.Set(id, std::string(args)); }
  bool RemoveEffectCommandInfo(std::uint32_t id) { return EffectCommandDic.Remove(id); }
  // The effect's text cut at its first '|' followed by "~" and the flag
  // command's text; false (nothing changed) when the effect is not recorded.
  bool UpdateEffectCommandInfo(std::uint32_t id, std::string_view flag);

  void AddRoleCommandInfo(std::string_view name, std::string_view args) {
    RoleCommandDic.Set(std::string(name), std::string(args));
  }
  void UpdateRoleCommandInfo(std::string_view name, std::string_view args) { AddRoleCommandInfo(name, args); }
  // The stored text; "" when absent.
  std::string GetRoleCommandInfo(std::string_view name) const;
  bool RemoveRoleCommandInfo(std::string_view name) { return RoleCommandDic.Remove(std::string(name)); }

  void AddBGCommandInfo(std::string_view key, std::string_view args) {
    BGCommandDic.Set(std::string(key), std::string(args));
  }
  void UpdateBGCommandInfo(std::string_view key, std::string_view args) { AddBGCommandInfo(key, args); }
  // Rewrites every "x:", "y:", "width:" and "height:" part of the
  // background's text; nothing for an absent or empty text.
  void UpdateBGCommandInfo(std::string_view key, const SaveCommandRect& rect);
  // Rewrites the first "a:" part (the alpha); nothing for an absent or empty text.
  void UpdateBGCommandInfo(std::string_view key, float alpha);
  // The stored text; "" when absent.
  std::string GetBGCommandInfo(std::string_view key) const;
  bool RemoveBGCommandInfo(std::string_view key) { return BGCommandDic.Remove(std::string(key)); }

  // A new record with the fixed kinds, looping sounds and effects in this
  // record's order; fade-outs, characters, cut-ins and backgrounds are not
  // carried over.
  std::unique_ptr<GameSaveDataCommand> Copy() const;

  // A number as recorded texts write it: whole numbers without a fraction,
  // others in the shortest form that reads back to the same float.
  static std::string NumberText(float value);
};

// The name the story commands knew the record by.
using GameSaveCommandData = GameSaveDataCommand;

}  // namespace avg
