#pragma once
// The transfer into a story. Entered with a transfer record, it rebuilds the
// saved stage commands of the record, asks the story module to run the
// record's story function, and once that function has queued its commands
// puts a bundle-preload step and the rebuilt stage in front of the resume
// line (as one batch) and hands on to the story process.
//
// When the story function cannot be run the transfer does not stay current:
// a function that cannot be found (a missing script looks the same) ends
// at the title with a logged error; a function (or its script) that stopped
// at a Lua error before queueing its end ends at the title too, where a
// notice names the script, the function and the line; a function that
// returned without queueing its end gets its end marker, and the story
// plays what it queued.
#include <any>
#include <string>
#include <vector>

#include "src/frame/processes/ProcessBase.h"
#include "src/story/runner/AVGActionManager.h"
#include "src/story/runner/AVGModule.h"

namespace avg {

class ActionFactory;
class BatchSystem;

class ProcessTransfer : public ProcessBase {
 public:
  ProcessTransfer() = default;
  ProcessTransfer(const ProcessTransfer&) = delete;  // owns the rebuilt commands
  ProcessTransfer& operator=(const ProcessTransfer&) = delete;

  int ProcessType() const override;
  // Stores the record, rebuilds the stage commands and calls the story function.
  void OnEnter(std::any userData) override;

  // The story module's report that the function has queued its commands.
  void OnActionLoadSuccess(AVGActionManager& mgr);

  // The commands that replay saved "kind|argument text" strings, in order,
  // the main camera's last (only the latest "MainCamera" string counts);
  // the kind ends at the first bar, and the text after it is kept whole
  // (bars included); strings without a bar or of another kind make nothing.
  static AVGActionManager::TaskList RebuildPreActions(const std::vector<std::string>& args,
                                                      const ActionFactory& factory);
  // Rearranges `mgr`'s list for a resumed line: the commands between the
  // first one and the line numbered `startIndex` go (when that line is
  // there), except those that prepare that line itself (ActionBase::
  // PreparesNextLine) and follow the last line before it, which stay and
  // are told they resume; a bundle-preload step and one batch of `preActions` with the
  // commands before the first batch close (or all of them, when the list
  // has none) come first.
  static void SpliceInto(AVGActionManager& mgr, AVGActionManager::TaskList preActions, int startIndex,
                         BatchSystem* batches);

  int StartIndex() const { return m_startIndex; }
  // The rebuilt commands waiting for the splice.
  const AVGActionManager::TaskList& PreActionList() const { return _PreActionList; }

  // How the notice at the title names where a story stopped: "Script
  // prologue, function branch.cross, line 12", without the parts it lacks.
  static std::string DescribeStop(const StoryScriptFailure& failure);

 private:
  void OnActionLoadFailed(AVGModule::LoadFailure why);
  // Back to the title, with the notice of where the story stopped.
  void ReturnAtScriptError();

  int m_startIndex = 0;
  AVGActionManager::TaskList _PreActionList;
  // Between the story call and its report.
  bool m_waiting = false;
  std::string m_script;
  std::string m_func;
};

}  // namespace avg
