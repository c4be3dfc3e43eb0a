#pragma once
// The live stage-state record (frame module, nothing per frame): what the
// stage, sound and talk commands left visible or audible, kept as
// replayable argument texts so a saved line can rebuild its stage. The
// record is replaced by an empty one whenever a story is entered or left.
//
// Every change that can alter what a saved line would rebuild "refreshes":
// it calls OnRecordChanged, through which the talk system rebuilds the node
// of the line on screen with a fresh snapshot (the talk system lives above
// this layer and sets the hook). Which operations refresh is listed with
// each one; nothing refreshes while no record exists.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "src/core/GameModule.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/GameSaveDataCommand.h"

namespace avg {

class GameSaveDataCommandManager : public GameModule {
 public:
  void OnDispose() override {}
  void Update(float, float) override {}

  // Both replace the record by an empty one (entering a story from the
  // title; leaving it, or a load or jump inside it).
  void InitData() { m_CommandData = std::make_unique<GameSaveDataCommand>(); }
  void ClearCommand() { m_CommandData = std::make_unique<GameSaveDataCommand>(); }
  // The record in force; null before InitData.
  GameSaveDataCommand* Record() const { return m_CommandData.get(); }

  // The refresh hook: run after a change (see above). The talk system sets it.
  std::function<void()> OnRecordChanged;
  // How a background's text appears in the list form: the stage parses it,
  // sets its seed to 0 and writes it back. Unset: the text as recorded.
  std::function<std::string(std::string_view text)> BGListText;

  // ---- fixed kinds
  // Stores the text as the kind's entry, replacing any. Refreshes.
  void AddCommandInfo(ENUM_SAVE_COMMAND key, std::string_view args);
  // Refreshes when an entry was removed.
  void RemoveCommandInfo(ENUM_SAVE_COMMAND key);
  // Rewrites the kind's entry with a number (FG and Item: the alpha part)
  // or a text (AdjustLayer: "layer:{n}"); refreshes when the entry exists
  // and is not empty.
  void UpdateCommandInfo(ENUM_SAVE_COMMAND key, float value);
  void UpdateCommandInfo(ENUM_SAVE_COMMAND key, std::string_view value);
  // False while no record exists.
  bool HasCommonadInfo(ENUM_SAVE_COMMAND key) const { return m_CommandData && m_CommandData->HasCommandInfo(key); }
  bool HasCommandInfo(ENUM_SAVE_COMMAND key) const { return HasCommonadInfo(key); }
  // "posx:{x} posy:{y} scalex:{x} scaley:{y}" of the back canvas's local
  // position and scale (the third components are not kept). Refreshes.
  void AddMainCameraCommandInfo(const engine::Vec3& pos, const engine::Vec3& scale);

  // ---- keyed entries
  void AddLoopSECommandInfo(std::string_view channel, std::string_view args);     // refreshes
  void RemoveLoopSECommandInfo(std::string_view channel);                         // refreshes when removed
  void AddFadeOutCommandInfo(std::int32_t layer, std::string_view args);          // refreshes
  void RemoveFadeOutCommandInfo(std::int32_t layer);                              // refreshes when removed
  bool HasFadeOutCommandInfo(std::int32_t layer) const {
    return m_CommandData && m_CommandData->HasFadeOutCommandInfo(layer);
  }
  void AddEffectCommandInfo(std::uint32_t id, std::string_view args);  // refreshes
  void RemoveEffectCommandInfo(std::uint32_t id);                      // refreshes when removed
  // Adds the flag part ("{play}~{flag}"); refreshes when the effect is recorded.
  void UpdateEffectCommandInfo(std::uint32_t id, std::string_view flag);
  void RemoveAllEffectCommandInfo();  // refreshes
  void AddRoleCommandInfo(std::string_view name, std::string_view args);     // refreshes
  void UpdateRoleCommandInfo(std::string_view name, std::string_view args);  // refreshes
  // "" when absent.
  std::string GetRoleCommandInfo(std::string_view name) const;
  void RemoveRoleCommandInfo(std::string_view name);  // refreshes, present or not
  void AddBGCommandInfo(std::string_view key, std::string_view args);     // refreshes
  void UpdateBGCommandInfo(std::string_view key, std::string_view args);  // refreshes
  // The value rewrites (position and size, or alpha) never refresh.
  void UpdateBGCommandInfo(std::string_view key, const SaveCommandRect& rect);
  void UpdateBGCommandInfo(std::string_view key, float alpha);
  // "" when absent.
  std::string GetBGCommandInfo(std::string_view key) const;
  void RemoveBGCommandInfo(std::string_view key);  // refreshes, present or not

  // The record as "kind|text" entries, in this order, each map in its own
  // order: the fixed kinds by their value names, then "loopse", "fadeout",
  // "effect", "cutin" (a text of 10 "=" fields) or "role", and "bg" (see
  // BGListText). Keys are not written. Empty without a record.
  std::vector<std::string> GetCommandList() const;
  // The partial copy of the record (see GameSaveDataCommand::Copy); an empty
  // record when none exists.
  std::unique_ptr<GameSaveDataCommand> Copy() const;

 private:
  void Refresh() const {
    if (OnRecordChanged) OnRecordChanged();
  }

  std::unique_ptr<GameSaveDataCommand> m_CommandData;
};

}  // namespace avg
