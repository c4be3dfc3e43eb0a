#pragma once
// How a saved stage-state list becomes commands again. Each entry is a kind
// word and the argument text of the command that recreates that thing,
// joined by the first '|' (the text itself may hold '|': only the first one
// separates). A table says which command class replays each kind word.
//
// The commands live above this layer, so the story and the stage register
// their own kinds (at start-up, through the wiring) and the table is emptied
// with each run; the story side creates each step by its class name with its
// text (ActionFactory) and runs them as one batch.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace avg {

// One entry of a saved list.
struct SaveCommandEntry {
  std::string Kind;
  std::string Text;
};

// The entry split at its first '|'; none when it has no '|' or no kind word.
std::optional<SaveCommandEntry> ParseSaveCommandEntry(std::string_view entry);
// "{kind}|{text}".
std::string SaveCommandEntryText(std::string_view kind, std::string_view text);

// Every entry of a list in order. An entry that is not a kind word and a
// text is logged with its position and left out; the rest are kept.
std::vector<SaveCommandEntry> ParseSaveCommandList(const std::vector<std::string>& list);

// One row of the replay table.
struct SaveCommandReplayKind {
  std::string Kind;       // the word before the first '|'
  std::string ClassName;  // the command that replays it
  bool RunsLast = false;  // after every other step (the main camera)
  // For a kind whose text may carry a flag change ("{play}~{flag}"): the
  // command that replays the change; "" for none.
  std::string FlagClassName = "";
};

// Adds a row; a kind already registered gets the new row instead.
void RegisterSaveCommandReplay(SaveCommandReplayKind row);
// Empties the table (done at the end of every run).
void ClearSaveCommandReplays();

// One step of a replay: the command class to create and its argument text.
struct SaveCommandReplayStep {
  std::string ClassName;
  std::string Text;
  bool operator==(const SaveCommandReplayStep&) const = default;
};

// The command class that replays a kind word; "" for a kind without a
// replay (camera parameters, choices, shakes, the window's opening).
std::string_view SaveCommandReplayClass(std::string_view kind);

// The replay of a saved list: one step per entry in the list's order, the
// ones that run last (the main camera) at the end. An entry of a kind with
// a flag command (the effect) whose text carries a flag change
// ("{play}~{flag}") gives its command and the flag command; one with more
// than one change is logged and skipped. Kinds without a replay are left
// out (logged at debug level); malformed entries as ParseSaveCommandList says.
std::vector<SaveCommandReplayStep> PlanSaveCommandReplay(const std::vector<std::string>& list);

}  // namespace avg
