#pragma once
// The base of every story command: a dialogue line, a stage change, a sound,
// a wait, a flag, a jump, the close of a batch. A command is made from its
// argument text while the story function queues, then stepped frame by frame
// by the task list (AVGActionManager): optional resource loading (Prepare
// until the loading state is Complete), Do, Update while Running, End once it
// is Complete. A command is used once.
//
// A command that is a member of a batch reports its real end exactly once
// with ReportEnd(): in Do, or later from a callback. The report goes to the
// batch system and batch generation that were in force when the task list
// started the command, so a command that outlives its batch (torn down,
// skipped or already complete) cannot count for a later one. A callback
// that may outlive the command keeps its EndTicket() instead of the command.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "src/story/runner/BatchTicket.h"
#include "src/story/runner/ExecutionTrace.h"
#include "src/ui/LoadingState.h"

namespace avg {

class BatchSystem;

enum class ActionState : std::int32_t {
  NotStart = 0,  // the task list starts it once its resources are complete
  Running = 1,   // the task list calls Update every frame
  Complete = 2,  // the task list calls End once and moves on
};

// How the older story driver's text saves keep a command when it ends.
enum class SaveCond : std::int32_t {
  NotSave = 0,       // records nothing
  TillRemove = 1,    // records (target, class name, argument text)
  Remove = 2,        // removes every record of the same target
  Latest = 3,        // removes the target's records, then records this one
  LatestAction = 4,  // removes the target's records of the same class, then records this one
};

class ActionBase {
 public:
  using ArgDict = std::map<std::string, std::string>;

  ActionBase() = default;
  virtual ~ActionBase() = default;
  ActionBase(const ActionBase&) = delete;
  ActionBase& operator=(const ActionBase&) = delete;

  // Keeps `type` and the text. With a default target, that becomes the
  // target and nothing is parsed (no dictionary). Otherwise the text is
  // parsed (AVGUtils::str2dict) and the target is its "name", else the
  // command's class name.
  virtual std::optional<ArgDict> SetArgs(std::string_view str, SaveCond type = SaveCond::NotSave,
                                         std::string_view defTarget = {});
  // Second-stage set-up for commands built without an argument text.
  virtual void Create(std::string_view /*json*/) {}
  // Starts loading resources ahead of time (the task list calls it on the
  // commands behind the current one).
  virtual void PreLoad() {}
  // Every frame while NotStart with loading state PreLoad; a loading command
  // moves its loading state on from here.
  virtual void Prepare() {}
  // Starts the command: Running when it needs more frames, Complete when the
  // list may move on. Left NotStart, it is called again next frame.
  virtual void Do() {}
  // Every frame while Running, with the scaled frame time.
  virtual void Update(float /*time*/) {}
  // Once, after the command became Complete.
  virtual void End() {}
  virtual ActionState GetState() const { return state; }
  virtual LoadingState GetLoadingState() const { return ActionLoadingState; }
  // The fast replay of the older driver: runs Do, then ends a frame later.
  // Commands that must not act on replay return a routine that does nothing.
  virtual engine::Routine Recover();

  // Whether closing a batch makes this command a member. Commands that did
  // all their work when they were made (camera parameters) say no and are
  // dropped when the batch closes.
  virtual bool IsBatchMember() const { return true; }

  // Whether the command prepares the next line shown (registers its
  // glossary words) rather than the stage. A resumed line gets its stage
  // from the saved record, which holds no such preparation, so the commands
  // trimmed before a resume line keep these when they follow the last line
  // before it, and tell each one through ResumesLine before it runs.
  virtual bool PreparesNextLine() const { return false; }
  virtual void ResumesLine() {}

  // The class name without namespace ("TalkAction").
  std::string ClassName() const;
  SaveCond ditry() const { return dirtyType; }
  const std::string& OriginalString() const { return m_originalString; }
  void SetOriginalString(std::string text) { m_originalString = std::move(text); }

  // Reports the real end of this batch member (see the top of the file).
  void ReportEnd() const { EndTicket().Report(); }
  // The same report as a value, for callbacks that may outlive the command.
  BatchTicket EndTicket() const;
  // Set by the task list just before Do: the batch system and its generation.
  void StampBatch(BatchSystem* batches, std::uint32_t generation) {
    m_batches = batches;
    m_batchGeneration = generation;
  }
  BatchSystem* StampedBatchSystem() const { return m_batches; }
  std::uint32_t BatchGeneration() const { return m_batchGeneration; }

  SaveCond dirtyType = SaveCond::NotSave;
  std::string target;
  std::string args;
  ExecutionTrace location;  // stamped by the older driver only
  ActionState state = ActionState::NotStart;
  bool isPreload = false;  // for subclasses
  // The older driver has called Prepare (it prepares each command once).
  bool preparedAhead = false;
  // Sequence number of a dialogue line or choice within its story function;
  // -1 for every other command.
  std::int32_t Index = -1;
  // Commands that need no resources go straight to Do; loading commands set
  // NotLoading in their constructors.
  LoadingState ActionLoadingState = LoadingState::Complete;

 private:
  std::string m_originalString;
  BatchSystem* m_batches = nullptr;
  std::uint32_t m_batchGeneration = 0;
};

}  // namespace avg
