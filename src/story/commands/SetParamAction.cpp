/*
 * Keeps one key and its text value between parsing and running; the optional key doubles as the
 * sign that the text was accepted, so Do writes only when it is set.
 */
#include "src/story/commands/SetParamAction.h"

#include "engine/platform/PlayerPrefs.h"
#include "src/core/Log.h"

namespace avg {

void SetParamAction::Create(std::string_view json) {
  args = std::string(json);
  m_key.reset();
  m_value.clear();
  const std::size_t colon = json.find(':');
  // The second search starts past the first colon: "a:b:c" is refused, while "a:" passes with an
  // empty value.
  if (colon == std::string_view::npos || json.find(':', colon + 1) != std::string_view::npos) {
    Log::Error("key-value格式不对:{0}", json);
    return;
  }
  m_key = std::string(json.substr(0, colon));
  m_value = std::string(json.substr(colon + 1));
  state = ActionState::NotStart;
}

void SetParamAction::Do() {
  state = ActionState::Complete;
  if (m_key) engine::PlayerPrefs::SetString(*m_key, m_value);
}

engine::Routine SetParamAction::Recover() { co_await engine::NextFrame{}; }

}  // namespace avg
