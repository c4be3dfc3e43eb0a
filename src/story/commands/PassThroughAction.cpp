#include "src/story/commands/PassThroughAction.h"

#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace avg {

void PassThroughAction::PreLoad() { engine::Log::Debug(engine::Format("{0}: PreLoad ({1})", ClassName(), args)); }

void PassThroughAction::Do() {
  engine::Log::Debug(engine::Format("{0}: Do ({1})", ClassName(), args));
  state = ActionState::Complete;
  if (ReportsEnd()) ReportEnd();
}

void PassThroughAction::End() { engine::Log::Debug(engine::Format("{0}: End", ClassName())); }

}  // namespace avg
