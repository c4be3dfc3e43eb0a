#pragma once
// A command that passes straight through the task list: when it runs it
// completes and, when it is a batch member, reports its end at once. The
// commands whose own stage, sound or window work is still to come derive
// from it, so a story that uses them already plays through its batches.
// Each step is logged at debug level (shown with --verbose) with the class
// name and argument text, so a story's commands can be followed in the log.
#include <string>
#include <string_view>

#include "src/story/runner/ActionBase.h"

namespace avg {

class PassThroughAction : public ActionBase {
 public:
  // The text is kept as it is, unparsed: not every command's text is made
  // of key:value pairs.
  explicit PassThroughAction(std::string_view text = {}) { args = std::string(text); }

  void PreLoad() override;
  void Do() override;
  void End() override;

 protected:
  // Commands queued straight into the task list report to no batch.
  virtual bool ReportsEnd() const { return true; }
};

}  // namespace avg
