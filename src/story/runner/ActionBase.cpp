#include "src/story/runner/ActionBase.h"

#include <typeinfo>

#include "src/core/Type.h"
#include "src/story/runner/AVGUtils.h"
#include "src/story/runner/BatchSystem.h"

namespace avg {

std::optional<ActionBase::ArgDict> ActionBase::SetArgs(std::string_view str, SaveCond type, std::string_view defTarget) {
  dirtyType = type;
  // The text may be a view of `args` itself (a command re-reading its own
  // text when it runs): it is read from the new copy, never from the
  // buffer the assignment frees.
  args = std::string(str);
  if (!defTarget.empty()) {
    target = std::string(defTarget);
    return std::nullopt;
  }
  ArgDict dict = AVGUtils::str2dict(args);
  auto name = dict.find("name");
  target = name != dict.end() ? name->second : ClassName();
  return dict;
}

engine::Routine ActionBase::Recover() {
  Do();
  co_await engine::NextFrame{};
}

std::string ActionBase::ClassName() const { return Type::ShortName(typeid(*this)); }

BatchTicket ActionBase::EndTicket() const {
  // A command the task list never started reports to the running game.
  if (!m_batches) return BatchTicket{BatchSystem::Current(), 0, false, &typeid(*this)};
  return BatchTicket{m_batches, m_batchGeneration, true, &typeid(*this)};
}

}  // namespace avg
