/*
 * Maps class names to functions that build commands, and turns both an unknown name and a standard
 * exception from a constructor into a logged null.
 */
#include "src/story/runner/ActionFactory.h"

#include <exception>
#include <utility>

#include "src/core/Log.h"
#include "src/story/commands/CatchEndAction.h"
#include "src/story/commands/CatchStartAction.h"
#include "src/story/talk/TalkAction.h"

namespace avg {

ActionFactory::ActionFactory() {
  Register<TalkAction>("TalkAction");
  Register<CatchStartAction>("CatchStartAction");
  Register<CatchEndAction>("CatchEndAction");
}

void ActionFactory::Register(std::string name, Maker maker) {
  // An empty maker is ignored, because calling it in Create would throw. Registering a name again
  // replaces its earlier maker.
  if (maker) m_makers.insert_or_assign(std::move(name), std::move(maker));
}

// The map's transparent comparator lets the lookup use the string_view without building a string.
std::unique_ptr<ActionBase> ActionFactory::Create(std::string_view name, std::string_view args) const {
  auto it = m_makers.find(name);
  if (it == m_makers.end()) {
    Log::Error("ExecAction: no command class {0} ({1})", name, args);
    return nullptr;
  }
  // A command's constructor must not raise into the script; one that does
  // anyway makes nothing.
  try {
    return it->second(args);
  } catch (const std::exception& e) {
    Log::Error("ExecAction: {0} ({1}) failed: {2}", name, args, e.what());
    return nullptr;
  }
}

}  // namespace avg
