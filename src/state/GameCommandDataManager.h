#pragma once
// A stage-command recorder that keeps one argument text per command kind,
// per looping-sound channel, per effect and per role, and lists them as
// "{kind}_{text}" entries. The registry's stage-state record is
// GameSaveDataCommandManager; nothing in the program builds this one.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/core/GameModule.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/InsertionOrderMap.h"

namespace avg {

class GameCommandDataManager : public GameModule {
 public:
  void OnDispose() override {}
  void Update(float, float) override {}

  // Stores the kind's text, replacing any earlier one. A slide tween is
  // recorded at its end state (" t:0"), a foreground fully shown
  // (" alpha:1"), and every kind replays at once (" imme:true").
  void AddCommandInfo(ENUM_SAVE_COMMAND key, std::string_view args);
  void RemoveCommandInfo(ENUM_SAVE_COMMAND key) { m_CommandActionDic.Remove(key); }

  void AddLoopSECommandInfo(std::string_view channel, std::string_view args) {
    m_LoopSECommandActionDic.Set(std::string(channel), std::string(args));
  }
  void RemoveLoopSECommandInfo(std::string_view channel) { m_LoopSECommandActionDic.Remove(std::string(channel)); }

  void AddEffectCommandInfo(std::uint32_t id, std::string_view args) { m_EffectCommandActionDic.Set(id, std::string(args)); }
  void RemoveEffectCommandInfo(std::uint32_t id) { m_EffectCommandActionDic.Remove(id); }

  void AddRoleCommandInfo(std::int32_t roleid, std::string_view args) { m_RoleCommandActionDic.Set(roleid, std::string(args)); }
  void UpdateRoleCommandInfo(std::int32_t roleid, std::string_view args) { AddRoleCommandInfo(roleid, args); }
  void RemoveRoleCommandInfo(std::int32_t roleid) { m_RoleCommandActionDic.Remove(roleid); }
  // The role's text; empty when none is stored.
  std::string GetRoleCommandInfo(std::int32_t roleid) const;

  // Fade-outs stack: the key names no entry, the newest is removed first.
  void AddFadeOutCommandInfo(std::string_view /*key*/, std::string_view args) {
    m_FadeOutCommandActionList.emplace_back(args);
  }
  void RemoveFadeOutCommandInfo(std::string_view /*key*/) {
    if (!m_FadeOutCommandActionList.empty()) m_FadeOutCommandActionList.pop_back();
  }

  // "{kind}_{text}" per command kind, then "loopse_{text}" per channel,
  // "fadeout_{text}" oldest first and "effect_{text}" per effect, each map
  // in its insertion order. Role texts are not listed.
  std::vector<std::string> GetCommandList() const;

 private:
  InsertionOrderMap<ENUM_SAVE_COMMAND, std::string> m_CommandActionDic;
  InsertionOrderMap<std::string, std::string> m_LoopSECommandActionDic;
  std::vector<std::string> m_FadeOutCommandActionList;
  InsertionOrderMap<std::uint32_t, std::string> m_EffectCommandActionDic;
  InsertionOrderMap<std::int32_t, std::string> m_RoleCommandActionDic;
};

}  // namespace avg
