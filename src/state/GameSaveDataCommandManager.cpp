/*
 * Guards the live stage-state record and announces its changes. An operation first checks that a
 * record exists, hands the edit to it, and then calls Refresh, so the hook sees the record with
 * the change already in it. Some removals and rewrites refresh only when the record reports a hit,
 * others do so regardless, and the two background value rewrites stay silent. GetCommandList
 * flattens the record's maps into the "kind|text" strings that the replay code parses.
 */
#include "src/state/GameSaveDataCommandManager.h"

#include <algorithm>

#include "src/state/SaveCommandKinds.h"

namespace avg {

namespace {
// Signed, to match what std::count returns in GetCommandList.
constexpr std::ptrdiff_t kCutInRecordFields = 10;
}  // namespace

// Writes to the map directly and not through the record's own AddCommandInfo, so no " t:0", "
// alpha:1" or " imme:true" is appended; a caller who wants those parts must include them in the
// text.
void GameSaveDataCommandManager::AddCommandInfo(ENUM_SAVE_COMMAND key, std::string_view args) {
  if (!m_CommandData) return;
  m_CommandData->CommandDic.Set(key, std::string(args));
  Refresh();
}

void GameSaveDataCommandManager::RemoveCommandInfo(ENUM_SAVE_COMMAND key) {
  // The removal's result gates the refresh: removing a kind that was not stored leaves the
  // snapshot of the current line alone.
  if (m_CommandData && m_CommandData->RemoveCommandInfo(key)) Refresh();
}

void GameSaveDataCommandManager::UpdateCommandInfo(ENUM_SAVE_COMMAND key, float value) {
  // NumberText gives the number the spelling used in recorded texts, so 1.0 is passed on as "1".
  // The temporary string lives until the call returns, which keeps the view valid.
  UpdateCommandInfo(key, std::string_view(GameSaveDataCommand::NumberText(value)));
}

void GameSaveDataCommandManager::UpdateCommandInfo(ENUM_SAVE_COMMAND key, std::string_view value) {
  // True from the record means a non-empty entry was found, not that its text now differs, so
  // writing the same value again still refreshes.
  if (m_CommandData && m_CommandData->UpdateCommandInfo(key, value)) Refresh();
}

void GameSaveDataCommandManager::AddMainCameraCommandInfo(const engine::Vec3& pos, const engine::Vec3& scale) {
  if (!m_CommandData) return;
  // A position of (10, -2.5) with a scale of (1, 1) gives "posx:10 posy:-2.5 scalex:1 scaley:1".
  std::string text = "posx:" + GameSaveDataCommand::NumberText(pos.x);
  text += " posy:" + GameSaveDataCommand::NumberText(pos.y);
  text += " scalex:" + GameSaveDataCommand::NumberText(scale.x);
  text += " scaley:" + GameSaveDataCommand::NumberText(scale.y);
  m_CommandData->CommandDic.Set(ENUM_SAVE_COMMAND::MainCamera, std::move(text));
  Refresh();
}

void GameSaveDataCommandManager::AddLoopSECommandInfo(std::string_view channel, std::string_view args) {
  if (!m_CommandData) return;
  m_CommandData->AddLoopSECommandInfo(channel, args);
  Refresh();
}

void GameSaveDataCommandManager::RemoveLoopSECommandInfo(std::string_view channel) {
  if (m_CommandData && m_CommandData->RemoveLoopSECommandInfo(channel)) Refresh();
}

void GameSaveDataCommandManager::AddFadeOutCommandInfo(std::int32_t layer, std::string_view args) {
  if (!m_CommandData) return;
  m_CommandData->AddFadeOutCommandInfo(layer, args);
  Refresh();
}

void GameSaveDataCommandManager::RemoveFadeOutCommandInfo(std::int32_t layer) {
  if (m_CommandData && m_CommandData->RemoveFadeOutCommandInfo(layer)) Refresh();
}

void GameSaveDataCommandManager::AddEffectCommandInfo(std::uint32_t id, std::string_view args) {
  if (!m_CommandData) return;
  m_CommandData->AddEffectCommandInfo(id, args);
  Refresh();
}

void GameSaveDataCommandManager::RemoveEffectCommandInfo(std::uint32_t id) {
  if (m_CommandData && m_CommandData->RemoveEffectCommandInfo(id)) Refresh();
}

void GameSaveDataCommandManager::UpdateEffectCommandInfo(std::uint32_t id, std::string_view flag) {
  if (m_CommandData && m_CommandData->UpdateEffectCommandInfo(id, flag)) Refresh();
}

void GameSaveDataCommandManager::RemoveAllEffectCommandInfo() {
  if (!m_CommandData) return;
  // Clears in one step and refreshes once, instead of once for each effect; the refresh also runs
  // when there was no effect to clear.
  m_CommandData->EffectCommandDic.Clear();
  Refresh();
}

void GameSaveDataCommandManager::AddRoleCommandInfo(std::string_view name, std::string_view args) {
  if (!m_CommandData) return;
  m_CommandData->AddRoleCommandInfo(name, args);
  Refresh();
}

void GameSaveDataCommandManager::UpdateRoleCommandInfo(std::string_view name, std::string_view args) {
  if (!m_CommandData) return;
  m_CommandData->UpdateRoleCommandInfo(name, args);
  Refresh();
}

std::string GameSaveDataCommandManager::GetRoleCommandInfo(std::string_view name) const {
  // Returned as a copy, so the caller's text is not affected by later changes to the record.
  return m_CommandData ? m_CommandData->GetRoleCommandInfo(name) : std::string();
}

void GameSaveDataCommandManager::RemoveRoleCommandInfo(std::string_view name) {
  if (!m_CommandData) return;
  // The result is ignored on purpose of the contract: unlike the looping sounds and effects, a
  // character's removal refreshes even when the name was not stored.
  m_CommandData->RemoveRoleCommandInfo(name);
  Refresh();
}

void GameSaveDataCommandManager::AddBGCommandInfo(std::string_view key, std::string_view args) {
  if (!m_CommandData) return;
  m_CommandData->AddBGCommandInfo(key, args);
  Refresh();
}

void GameSaveDataCommandManager::UpdateBGCommandInfo(std::string_view key, std::string_view args) {
  if (!m_CommandData) return;
  m_CommandData->UpdateBGCommandInfo(key, args);
  Refresh();
}

void GameSaveDataCommandManager::UpdateBGCommandInfo(std::string_view key, const SaveCommandRect& rect) {
  // The new values are in the record at once, but a snapshot taken earlier keeps the old ones
  // until something else refreshes or the list is built again.
  if (m_CommandData) m_CommandData->UpdateBGCommandInfo(key, rect);
}

void GameSaveDataCommandManager::UpdateBGCommandInfo(std::string_view key, float alpha) {
  if (m_CommandData) m_CommandData->UpdateBGCommandInfo(key, alpha);
}

std::string GameSaveDataCommandManager::GetBGCommandInfo(std::string_view key) const {
  return m_CommandData ? m_CommandData->GetBGCommandInfo(key) : std::string();
}

void GameSaveDataCommandManager::RemoveBGCommandInfo(std::string_view key) {
  if (!m_CommandData) return;
  m_CommandData->RemoveBGCommandInfo(key);
  Refresh();
}

std::vector<std::string> GameSaveDataCommandManager::GetCommandList() const {
  std::vector<std::string> list;
  if (!m_CommandData) return list;
  const GameSaveDataCommand& r = *m_CommandData;
  // An upper bound: each stored text yields at most one entry, and a background may yield none.
  list.reserve(r.CommandDic.Size() + r.LoopSECommandDic.Size() + r.FadeOutCommandDic.Size() +
               r.EffectCommandDic.Size() + r.RoleCommandDic.Size() + r.BGCommandDic.Size());
  // The kind comes first and the text is appended untouched, even if it holds a '|' itself; the
  // parser splits at the first one, so kind words must not contain that character.
  auto add = [&list](std::string_view kind, std::string_view text) {
    std::string entry;
    entry.reserve(kind.size() + 1 + text.size());
    entry.append(kind).append("|").append(text);
    list.push_back(std::move(entry));
  };
  r.CommandDic.ForEach([&](ENUM_SAVE_COMMAND kind, const std::string& text) { add(SaveCommandName(kind), text); });
  r.LoopSECommandDic.ForEach([&](const std::string&, const std::string& text) { add(SaveCommandKind::LoopSE, text); });
  r.FadeOutCommandDic.ForEach([&](std::int32_t, const std::string& text) { add(SaveCommandKind::FadeOut, text); });
  r.EffectCommandDic.ForEach([&](std::uint32_t, const std::string& text) { add(SaveCommandKind::Effect, text); });
  // A cut-in record has 10 "="-joined fields, a character record 25; the
  // count tells them apart where a path or a name may well hold "c_".
  r.RoleCommandDic.ForEach([&](const std::string&, const std::string& text) {
    // Nine '=' signs separate ten fields and make a cut-in; 24 signs make 25 fields and a
    // character. The map key is not consulted, and a count other than ten lists as a character.
    const auto fields = 1 + std::count(text.begin(), text.end(), '=');
    add(fields == kCutInRecordFields ? SaveCommandKind::CutIn : SaveCommandKind::Role, text);
  });
  r.BGCommandDic.ForEach([&](const std::string&, const std::string& text) {
    // Without the hook the text is listed as recorded, even when it is empty; the test for an
    // empty text applies to the hook's result only.
    if (!BGListText) {
      add(SaveCommandKind::BG, text);
      return;
    }
    // A damaged background text lists as nothing: no "bg|" entry to replay.
    if (std::string listed = BGListText(text); !listed.empty()) add(SaveCommandKind::BG, listed);
  });
  return list;
}

std::unique_ptr<GameSaveDataCommand> GameSaveDataCommandManager::Copy() const {
  // Never returns null, so callers can use the copy without checking whether a story is running.
  return m_CommandData ? m_CommandData->Copy() : std::make_unique<GameSaveDataCommand>();
}

}  // namespace avg
