/*
 * Gives derived commands a default run through the task list: PreLoad and End only log, while Do
 * also completes the command and, if ReportsEnd allows it, reports to the batch.
 */
#include "src/story/commands/PassThroughAction.h"

#include "engine/core/Format.h"
#include "src/core/Log.h"

namespace avg {

void PassThroughAction::PreLoad() { Log::Plain::Debug(engine::Format("{0}: PreLoad ({1})", ClassName(), args)); }

void PassThroughAction::Do() {
  Log::Plain::Debug(engine::Format("{0}: Do ({1})", ClassName(), args));
  state = ActionState::Complete;
  if (ReportsEnd()) ReportEnd();
}

void PassThroughAction::End() { Log::Plain::Debug(engine::Format("{0}: End", ClassName())); }

}  // namespace avg
