/*
 * Splits a voice line's text into bank, voice and speaker fields, then holds the command back
 * until the bank and the speakers' mouths are there or the waiting time is used up.
 * GetLoadingState asks BankPending and MissingMouth; Prepare counts the frames and sets the
 * give-up flags that make those two answer "nothing missing". Do then plays the voice and records
 * it for saves.
 */
#include "src/story/commands/PlayVoiceAction.h"

#include <utility>

#include "engine/core/Format.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"
#include "src/core/GameRegistry.h"
#include "src/sound/MouthAnim.h"
#include "src/sound/SoundManager.h"
#include "src/state/ENUM_SAVE_COMMAND.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/story/runner/AVGSpeedModeSystem.h"

namespace avg {
namespace {

// Without a speed-mode system the mode counts as Normal, so voices are played and waited for.
bool Skipping() {
  const AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  const ENUM_SPEEDMODE mode = modes ? modes->CurSpeedMode() : ENUM_SPEEDMODE::Normal;
  return mode == ENUM_SPEEDMODE::SpeedForce || mode == ENUM_SPEEDMODE::SpeedRead;
}

}  // namespace

PlayVoiceAction::PlayVoiceAction(std::string_view param) {
  // If the text does not parse, sd stays empty: the lookups below find nothing and the speaker
  // lists stay empty.
  if (std::optional<ArgDict> parsed = SetArgs(param)) sd = std::move(*parsed);
  if (auto it = sd.find("filename"); it != sd.end()) filename = it->second;
  if (auto it = sd.find("acbname"); it != sd.end()) acbname = it->second;
  if (auto it = sd.find("id"); it != sd.end()) voicestr = it->second;
  auto roles = sd.find("roleid");
  if (roles == sd.end()) return;
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  std::string_view text = roles->second;
  // Walks the ids between underscores. "3__x_5" gives the parts "3", "", "x" and "5": 3 and 5 are
  // kept, the empty part is passed over silently and "x" is logged. The last part has no
  // underscore after it, so cut is npos and the loop ends.
  while (true) {
    const std::size_t cut = text.find('_');
    const std::string_view part = text.substr(0, cut);
    if (std::optional<std::uint32_t> id = ParseNumber<std::uint32_t>(part)) {
      roleidlist.push_back(*id);
      // An id without a table row stays in roleidlist but adds no name, so the two lists can
      // differ in length and must not be paired by index.
      if (const S_RoleData_DB* row = db ? db->RoleDataDB.GetData(*id) : nullptr)
        rolenamelist.push_back(row->RoleName.str());
      else
        Log::Plain::Warning(engine::Format("PlayVoiceAction: the role table has no role {0}; no mouth follows it", *id));
    } else if (!part.empty()) {
      Log::Plain::Warning(engine::Format("PlayVoiceAction: \"{0}\" in roleid is not a role id; it is skipped", part));
    }
    if (cut == std::string_view::npos) break;
    text.remove_prefix(cut + 1);
  }
}

void PlayVoiceAction::PreLoad() {
  Log::Plain::Debug(engine::Format("{0}: PreLoad ({1})", ClassName(), args));
  if (SoundManager* sound = GameRegistry::Get<SoundManager>()) sound->LoadScriptVoice(acbname);
}

bool PlayVoiceAction::BankPending() const {
  if (acbname.empty() || m_gaveUpBank) return false;
  const SoundManager* sound = GameRegistry::Get<SoundManager>();
  return sound && sound->IsLoadingVoiceBank(acbname);
}

// A speaker's mouth is looked up as the role name plus "_mouth". Without a mouth registry nothing
// counts as missing, so the command does not wait. The returned pointer refers into rolenamelist.
const std::string* PlayVoiceAction::MissingMouth() const {
  if (m_gaveUpMouths || !MouthAnimRegistry()) return nullptr;
  for (const std::string& name : rolenamelist)
    if (!name.empty() && !FindMouthAnim(name + "_mouth")) return &name;
  return nullptr;
}

LoadingState PlayVoiceAction::GetLoadingState() const {
  // A skipped voice plays nothing, so it needs nothing.
  if (Skipping()) return LoadingState::Complete;
  // PreLoad here means "not ready yet"; it lasts until both checks clear, either because the thing
  // arrived or because Prepare gave up on it.
  return BankPending() || MissingMouth() ? LoadingState::PreLoad : LoadingState::Complete;
}

// Each call counts as one waited frame, and the two limits run on the same counter: with both
// missing, the mouths are given up on the 15th call and the bank on the 90th. Each flag is set
// once, so each warning is logged at most once.
void PlayVoiceAction::Prepare() {
  ++m_waitedFrames;
  if (!m_gaveUpMouths && m_waitedFrames >= kMouthWaitFrames)
    if (const std::string* name = MissingMouth()) {
      Log::Plain::Warning(engine::Format("PlayVoiceAction: {0} has no mouth on the stage after {1} frames; voice "
                                         "\"{2}\" plays without moving it",
                                         *name, m_waitedFrames, voicestr));
      m_gaveUpMouths = true;
    }
  if (!m_gaveUpBank && m_waitedFrames >= kBankWaitFrames && BankPending()) {
    Log::Plain::Warning(engine::Format("PlayVoiceAction: voice bank {0} is still loading after {1} frames; voice "
                                       "\"{2}\" does not wait for it",
                                       acbname, m_waitedFrames, voicestr));
    m_gaveUpBank = true;
  }
}

void PlayVoiceAction::Do() {
  Log::Plain::Debug(engine::Format("{0}: Do ({1})", ClassName(), args));
  // The sound manager is called even while skipping and is told so by the last argument.
  if (SoundManager* sound = GameRegistry::Get<SoundManager>())
    sound->PlayVoice(filename, acbname, roleidlist, voicestr, Skipping());
  else
    Log::Plain::Error(engine::Format("PlayVoiceAction: no sound manager; voice \"{0}\" is not played", voicestr));
  // The entry keeps the raw argument text and is added whether or not a sound manager was there to
  // play the voice.
  if (GameSaveDataCommandManager* commands = GameRegistry::Get<GameSaveDataCommandManager>())
    commands->AddCommandInfo(ENUM_SAVE_COMMAND::VOICE, args);
  state = ActionState::Complete;
  ReportEnd();
}

}  // namespace avg
