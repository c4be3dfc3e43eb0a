#include "src/state/GameSaveDataCommandReplay.h"

#include <array>

#include "src/core/Log.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/SaveCommandKinds.h"

namespace avg {

namespace {

struct ReplayKind {
  std::string_view kind;       // the word before the first '|'
  std::string_view className;  // the command that replays it
  bool runsLast = false;       // after every other step (the main camera)
};

// Kind words and the commands that replay them: the record's own words, and
// "SE" and "BG", which no list of this program writes but which replay all
// the same. Matching is exact; a word not listed has no replay.
constexpr std::array<ReplayKind, 21> kReplayKinds{{
    {SaveCommandKind::LoopSE, "PlaySoundAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::BGM), "PlaySoundAction"},
    {"SE", "PlaySoundAction"},
    {SaveCommandKind::FadeOut, "TweenAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::SlideTween), "TweenAction"},
    {SaveCommandKind::Effect, "EffectAction"},
    {SaveCommandKind::Role, "ShowRoleExtAction"},
    {SaveCommandKind::CutIn, "CutInShowAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::VOICE), "PlayVoiceAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::TalkType), "TalkTypeAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::FG), "ImageCreateAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::Item), "ImageCreateAction"},
    {"BG", "BGCreateAction"},
    {SaveCommandKind::BG, "BGCreateAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::ControlTextUI), "TalkUIControAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::Talk), "TalkAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::AdjustLayer), "AdjustLayerAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::ScreenRender), "SetDisplayColorAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::TextPos), "TalkPosAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::TalkCenter), "TextCenterAction"},
    {SaveCommandName(ENUM_SAVE_COMMAND::MainCamera), "MainCameraRecordAction", true},
}};

// The command that replays an effect's recorded flag change.
constexpr std::string_view kEffectFlagClass = "FlagEffectAction";

const ReplayKind* Find(std::string_view kind) {
  for (const ReplayKind& k : kReplayKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

}  // namespace

std::optional<SaveCommandEntry> ParseSaveCommandEntry(std::string_view entry) {
  const std::size_t bar = entry.find('|');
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
  const ReplayKind* k = Find(kind);
  return k ? k->className : std::string_view();
}

std::vector<SaveCommandReplayStep> PlanSaveCommandReplay(const std::vector<std::string>& list) {
  std::vector<SaveCommandReplayStep> steps;
  std::vector<SaveCommandReplayStep> last;
  steps.reserve(list.size() + 1);
  for (SaveCommandEntry& entry : ParseSaveCommandList(list)) {
    const ReplayKind* kind = Find(entry.Kind);
    if (!kind) {
      Log::Debug("Saved stage entry of kind {0} has no replay; skipped", entry.Kind);
      continue;
    }
    if (entry.Kind == SaveCommandKind::Effect) {
      const std::size_t tilde = entry.Text.find('~');
      if (tilde == std::string::npos) {
        steps.push_back({std::string(kind->className), std::move(entry.Text)});
      } else if (entry.Text.find('~', tilde + 1) == std::string::npos) {
        steps.push_back({std::string(kind->className), entry.Text.substr(0, tilde)});
        steps.push_back({std::string(kEffectFlagClass), entry.Text.substr(tilde + 1)});
      } else {
        Log::Error("Saved effect \"{0}\" holds more than one flag change; it is not replayed", entry.Text);
      }
      continue;
    }
    (kind->runsLast ? last : steps).push_back({std::string(kind->className), std::move(entry.Text)});
  }
  for (SaveCommandReplayStep& step : last) steps.push_back(std::move(step));
  return steps;
}

}  // namespace avg
