// The play and stop sound commands.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Format.h"
#include "src/assets/tables/ENUM_SOUNDTYPE.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/sound/SoundManager.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/runner/AVGUtils.h"
#include "src/story/commands/PlaySoundAction.h"
#include "src/story/commands/StopSoundAction.h"

namespace avg {
namespace {

// The scripts' sound types, the "stype" of both commands.
constexpr std::string_view kMusic = "bgm";
constexpr std::string_view kEffect = "se";
constexpr std::string_view kLoopEffect = "loopse";

// A missing key and a key with empty text both give an empty string, so a caller that must tell
// them apart also asks the dictionary with contains.
std::string Value(const ActionBase::ArgDict& dict, const char* key) {
  auto it = dict.find(key);
  return it == dict.end() ? std::string() : it->second;
}

// A number under `key`, or `fallback` when it is missing; a value that is
// not a number is logged and gives `fallback` too.
template <typename T, typename Parse>
T Number(const ActionBase& action, const ActionBase::ArgDict& dict, const char* key, T fallback, Parse parse) {
  auto it = dict.find(key);
  if (it == dict.end()) return fallback;
  // The test is on the optional, not on the number in it, so a parsed 0 is returned as a real
  // value and does not turn into the fallback.
  if (std::optional<T> value = parse(it->second)) return *value;
  Log::Plain::Error(engine::Format("{0}: \"{1}\" is not a number for \"{2}\" ({3}); {4} is used", action.ClassName(),
                                   it->second, key, action.args, fallback));
  return fallback;
}

float Ease(const ActionBase& action, const ActionBase::ArgDict& dict) {
  return Number<float>(action, dict, "ease", 0.0f, [](const std::string& t) { return AVGUtils::ParseFloat(t); });
}

// Looked up at each use and tested by the callers: without a record manager the sound still starts
// or stops, and only the bookkeeping is skipped.
GameSaveDataCommandManager* Record() { return GameRegistry::Get<GameSaveDataCommandManager>(); }

}  // namespace

PlaySoundAction::PlaySoundAction(std::string_view text) : PassThroughAction(text) {
  // When SetArgs yields no dictionary an empty one is kept, so Do finds no "stype" and takes the
  // unknown-type branch.
  m_dict = SetArgs(text, SaveCond::NotSave).value_or(ArgDict{});
  m_soundType = Value(m_dict, "stype");
  m_name = Value(m_dict, "path");
}

void PlaySoundAction::Do() {
  const int loop = Number<int>(*this, m_dict, "loop", 1, [](const std::string& t) { return AVGUtils::ParseInt(t); });
  const std::string channel = Value(m_dict, "channel");
  const float ease = Ease(*this, m_dict);
  SoundManager* sound = GameRegistry::Get<SoundManager>();
  const bool known = m_soundType == kMusic || m_soundType == kEffect || m_soundType == kLoopEffect;
  // The first check that fails logs its message and ends the chain. The order matters: the manager
  // pointer has to be tested before its sound table is read, and the record is touched only for a
  // name the table holds.
  if (!known) {
    Log::Plain::Error(engine::Format("PlaySoundAction: unknown sound type \"{0}\" ({1}); nothing plays", m_soundType,
                                     args));
  } else if (!m_dict.contains("path")) {
    Log::Plain::Error(engine::Format("PlaySoundAction: no \"path\" ({0}); nothing plays", args));
  } else if (!sound) {
    Log::Plain::Error(engine::Format("PlaySoundAction: no sound manager; \"{0}\" not played", m_name));
  } else if (!sound->SoundDataDic().contains(m_name)) {
    Log::Plain::Error(
        engine::Format("PlaySoundAction: the sound table has no \"{0}\" ({1}); nothing plays", m_name, args));
  } else if (m_soundType == kMusic) {
    sound->PlayBGM(m_name, ease);
    // The full command text is recorded, so the entry keeps the ease along with the name.
    // StopSoundAction removes it under the same BGM command.
    if (GameSaveDataCommandManager* record = Record()) record->AddCommandInfo(ENUM_SAVE_COMMAND::BGM, args);
  } else if (m_soundType == kLoopEffect) {
    sound->PlayLoopEffectSound(m_name, loop, channel);
    // Loops are recorded by channel, because a stop command names only the channel. Both commands
    // must read "channel" the same way, and a missing one is the empty channel in both.
    if (GameSaveDataCommandManager* record = Record()) record->AddLoopSECommandInfo(channel, args);
  } else {
    sound->PlaySound(ENUM_SOUNDTYPE::effect, m_name, loop);
  }
  // Each branch above falls through to here; an early return after an error would skip the base
  // class step that lets the story go on.
  PassThroughAction::Do();
}

StopSoundAction::StopSoundAction(std::string_view text) : PassThroughAction(text) {
  m_dict = SetArgs(text, SaveCond::NotSave).value_or(ArgDict{});
  // Kept apart from the type text, because a missing "stype" stops nothing without a message,
  // while an empty or unknown one is logged in Do.
  m_hasType = m_dict.contains("stype");
  m_soundType = Value(m_dict, "stype");
}

void StopSoundAction::Do() {
  const float ease = Ease(*this, m_dict);
  SoundManager* sound = GameRegistry::Get<SoundManager>();
  if (m_hasType) {
    const std::string channel = Value(m_dict, "channel");
    if (m_soundType == kLoopEffect) {
      if (sound) sound->StopLoopEffectSound(ease, channel);
      // The record entry goes even when there is no sound manager, so the record does not keep a
      // loop the script has ended.
      if (GameSaveDataCommandManager* record = Record()) record->RemoveLoopSECommandInfo(channel);
    } else if (m_soundType == kEffect) {
      // PlaySoundAction adds no record entry for a plain effect, so there is none to remove here.
      if (sound) sound->StopSound(ENUM_SOUNDTYPE::effect, ease);
    } else if (m_soundType == kMusic) {
      if (sound) sound->StopSound(ENUM_SOUNDTYPE::bgm, ease);
      if (GameSaveDataCommandManager* record = Record()) record->RemoveCommandInfo(ENUM_SAVE_COMMAND::BGM);
    } else {
      Log::Plain::Error(engine::Format("StopSoundAction: unknown sound type \"{0}\" ({1}); nothing stops",
                                       m_soundType, args));
    }
  }
  PassThroughAction::Do();
}

}  // namespace avg
