/*
 * Stores command texts with their end-state suffixes already added, so that listing them later
 * only has to put the kind word and an underscore in front.
 */
#include "src/state/GameCommandDataManager.h"

#include "src/state/SaveCommandKinds.h"

namespace avg {

void GameCommandDataManager::AddCommandInfo(ENUM_SAVE_COMMAND key, std::string_view args) {
  // With the arguments "6", a SlideTween is stored as "6 t:0 imme:true" and a BGM as "6
  // imme:true".
  std::string text(args);
  if (key == ENUM_SAVE_COMMAND::SlideTween)
    text += " t:0";
  else if (key == ENUM_SAVE_COMMAND::FG)
    text += " alpha:1";
  text += " imme:true";
  m_CommandActionDic.Set(key, std::move(text));
}

std::string GameCommandDataManager::GetRoleCommandInfo(std::int32_t roleid) const {
  const std::string* text = m_RoleCommandActionDic.Find(roleid);
  return text ? *text : std::string();
}

std::vector<std::string> GameCommandDataManager::GetCommandList() const {
  std::vector<std::string> list;
  // Role texts are left out of the sum because the list holds none.
  list.reserve(m_CommandActionDic.Size() + m_LoopSECommandActionDic.Size() + m_FadeOutCommandActionList.size() +
               m_EffectCommandActionDic.Size());
  auto add = [&list](std::string_view kind, const std::string& text) {
    std::string entry;
    entry.reserve(kind.size() + 1 + text.size());
    entry.append(kind).append("_").append(text);
    list.push_back(std::move(entry));
  };
  // The order of these four passes is the order of the result; a kind outside the enumeration
  // would give an entry that starts with the underscore.
  m_CommandActionDic.ForEach([&](ENUM_SAVE_COMMAND kind, const std::string& text) { add(SaveCommandName(kind), text); });
  m_LoopSECommandActionDic.ForEach([&](const std::string&, const std::string& text) { add(SaveCommandKind::LoopSE, text); });
  for (const std::string& text : m_FadeOutCommandActionList) add(SaveCommandKind::FadeOut, text);
  m_EffectCommandActionDic.ForEach([&](std::uint32_t, const std::string& text) { add(SaveCommandKind::Effect, text); });
  return list;
}

}  // namespace avg
