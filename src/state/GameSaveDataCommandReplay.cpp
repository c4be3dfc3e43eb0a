/*
 * Turns the "kind|text" strings of a saved line into an ordered list of commands to run. Kinds
 * must be registered before a plan is made, since planning looks each parsed entry up in one
 * shared table and skips kinds without a row. A bad entry is logged and dropped, and the rest of
 * the list is still planned.
 */
#include "src/state/GameSaveDataCommandReplay.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "src/core/Log.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/SaveCommandKinds.h"

namespace avg {

namespace {

// Kind words and the commands that replay them, as the story and the stage
// registered them. Matching is exact; a word not listed has no replay.
std::vector<SaveCommandReplayKind>& ReplayKinds() {
  // Built on first use, so a registration made during another source file's static initialisation
  // finds the table ready.
  static std::vector<SaveCommandReplayKind> kinds;
  return kinds;
}

// The rows name commands of the story and the stage, which register them
// for each run.
[[maybe_unused]] const bool kEmptiedWithEachRun = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) {
  ClearSaveCommandReplays();
});

// The pointer leads into the table's vector and may dangle after the next registration or clear.
const SaveCommandReplayKind* Find(std::string_view kind) {
  for (const SaveCommandReplayKind& k : ReplayKinds())
    if (k.Kind == kind) return &k;
  return nullptr;
}

}  // namespace

void RegisterSaveCommandReplay(SaveCommandReplayKind row) {
  for (SaveCommandReplayKind& k : ReplayKinds()) {
    // Replacing in place keeps kind words unique, so Find's first match is the only one.
    if (k.Kind == row.Kind) {
      k = std::move(row);
      return;
    }
  }
  ReplayKinds().push_back(std::move(row));
}

void ClearSaveCommandReplays() { ReplayKinds().clear(); }

std::optional<SaveCommandEntry> ParseSaveCommandEntry(std::string_view entry) {
  const std::size_t bar = entry.find('|');
  // An empty kind is refused, but an empty text is accepted. Only the first '|' splits:
  // "effect|a|b" gives the kind "effect" and the text "a|b".
  if (bar == std::string_view::npos || bar == 0) return std::nullopt;
  return SaveCommandEntry{std::string(entry.substr(0, bar)), std::string(entry.substr(bar + 1))};
}

std::string SaveCommandEntryText(std::string_view kind, std::string_view text) {
  std::string entry;
  entry.reserve(kind.size() + 1 + text.size());
  entry.append(kind).append("|").append(text);
  return entry;
}

std::vector<SaveCommandEntry> ParseSaveCommandList(const std::vector<std::string>& list) {
  std::vector<SaveCommandEntry> entries;
  entries.reserve(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (std::optional<SaveCommandEntry> entry = ParseSaveCommandEntry(list[i])) {
      entries.push_back(std::move(*entry));
    } else {
      Log::Error("Saved stage entry {0} \"{1}\" is not a kind word and a text joined by '|'; it is not replayed", i,
                 list[i]);
    }
  }
  return entries;
}

std::string_view SaveCommandReplayClass(std::string_view kind) {
  const SaveCommandReplayKind* k = Find(kind);
  // The view points into the table row, so it must not be kept across a registration or clear.
  return k ? std::string_view(k->ClassName) : std::string_view();
}

std::vector<SaveCommandReplayStep> PlanSaveCommandReplay(const std::vector<std::string>& list) {
  std::vector<SaveCommandReplayStep> steps;
  std::vector<SaveCommandReplayStep> last;
  steps.reserve(list.size() + 1);
  for (SaveCommandEntry& entry : ParseSaveCommandList(list)) {
    const SaveCommandReplayKind* kind = Find(entry.Kind);
    if (!kind) {
      Log::Debug("Saved stage entry of kind {0} has no replay; skipped", entry.Kind);
      continue;
    }
    // Kinds with a flag command are handled completely here, and RunsLast is not consulted for
    // them.
    if (!kind->FlagClassName.empty()) {
      const std::size_t tilde = entry.Text.find('~');
      if (tilde == std::string::npos) {
        steps.push_back({kind->ClassName, std::move(entry.Text)});
      } else if (entry.Text.find('~', tilde + 1) == std::string::npos) {
        // "p~f" yields two steps, the effect with "p" and then its flag command with "f", so the
        // effect is started before its flag changes.
        steps.push_back({kind->ClassName, entry.Text.substr(0, tilde)});
        steps.push_back({kind->FlagClassName, entry.Text.substr(tilde + 1)});
      } else {
        Log::Error("Saved effect \"{0}\" holds more than one flag change; it is not replayed", entry.Text);
      }
      continue;
    }
    (kind->RunsLast ? last : steps).push_back({kind->ClassName, std::move(entry.Text)});
  }
  // Deferred steps keep their list order among themselves.
  for (SaveCommandReplayStep& step : last) steps.push_back(std::move(step));
  return steps;
}

}  // namespace avg
