/*
 * Turns voice script names into sound and lip-sync data. Init builds an index from the voice
 * table; PlayVoicePre looks a name up there and writes the command text, and the three-argument
 * PlayVoice starts a cue and returns one job per speaker with a role row. The one-argument
 * PlayVoice goes from name to cue directly, for a replay. Both need the bank in acb_VoiceDic
 * first, put there by AddVoiceCue. StopVoice acts on m_CurVoice, while GetVoiceStatus goes through
 * m_CurVoiceName and m_scriptVoiceDict, which a replay does not change.
 */
#include "src/sound/VoiceManager.h"

#include <type_traits>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/platform/FileRequest.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/core/Log.h"
#include "src/core/NumberText.h"
#include "src/core/GameRegistry.h"
#include "src/state/ENUM_VOICESETTING_ITEM.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"

namespace avg {
namespace {

GameMenuSetting* Settings() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  return data ? data->GetgameMenuSetting() : nullptr;
}

// Without settings the factor is 1, so a missing data system leaves a voice at full level instead
// of silencing it.
float Volume(ENUM_VOICESETTING_ITEM item) {
  GameMenuSetting* settings = Settings();
  return settings ? settings->GetVolume(item) : 1.0f;
}

// "inf" and "nan" are refused: as a time or a level they would stop the
// mouth for good.
template <typename T>
std::optional<T> Number(std::string_view text) {
  return ParseNumber<T>(text, {.finiteOnly = true});
}

}  // namespace

// Splits the text at blanks and each token at its first colon. With "delay:0.2 fps:x" the Delay
// becomes 0.2, while Fps keeps the value it came in with and a warning is logged.
void VoiceManager::ApplyVoiceArgs(std::string_view text, std::uint32_t roleId, RoleVoiceArgs& into) {
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view token = text.substr(start, end - start);
    // For the last token end is the text's size, so start goes one past it and the loop ends.
    start = end + 1;
    // Two blanks in a row give an empty token, which is skipped without a warning.
    if (token.empty()) continue;
    const std::size_t colon = token.find(':');
    if (colon == std::string_view::npos) {
      Log::Plain::Warning(engine::Format("VoiceManager: role {0} has a voice argument without a value: \"{1}\"",
                                         roleId, token));
      continue;
    }
    const std::string_view key = token.substr(0, colon);
    const std::string_view value = token.substr(colon + 1);
    bool ok = true;
    if (key == "delay") {
      if (auto v = Number<float>(value)) into.Delay = *v; else ok = false;
    } else if (key == "fps") {
      if (auto v = Number<int>(value)) into.Fps = *v; else ok = false;
    } else if (key == "interval") {
      if (auto v = Number<float>(value)) into.Interval = *v; else ok = false;
    } else if (key == "threshold") {
      if (auto v = Number<float>(value)) into.Threshold = *v; else ok = false;
    }
    // A key that matches none of the four leaves ok true, so it passes without a message; role
    // texts may carry keys meant for other uses.
    if (!ok)
      Log::Plain::Warning(
          engine::Format("VoiceManager: role {0}: {1} \"{2}\" is not a number; it is ignored", roleId, key, value));
  }
}

void VoiceManager::Init() {
  // Cleared before the tables are looked for, so a failed Init leaves an empty index and not a
  // stale one. Pointers handed out by FindVoice end here.
  m_VoiceDataDic.clear();
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  if (!db) {
    Log::Plain::Error("VoiceManager: no data tables; no voice is known");
    return;
  }
  T_DB<S_VoiceResource_DB>& table = db->VoiceResourceDB;
  // GetDataByOrder steps through the table from a place the table itself keeps, so the walk has to
  // be rewound first.
  table.ResetByOrder();
  while (const S_VoiceResource_DB* row = table.GetDataByOrder()) {
    // Rows that share a script name fall into one entry. Rows 5 and 9 of one name with roles 3 and
    // 4 give id 5, the cue and bank of row 5, and the speakers {3, 4}.
    auto [it, fresh] = m_VoiceDataDic.try_emplace(row->ScriptName.str());
    VoiceFileArgs& voice = it->second;
    if (fresh) {
      voice.id = row->id;
      voice.ScriptName = row->ScriptName;
      voice.FileName = row->FileName;
      voice.ACBName = row->AcbName;
    }
    // Role 0 stands for a row without a speaker; adding it would make PlayVoice look for a role 0
    // and change the volume item chosen.
    if (row->RoleID != 0) voice.RoleIDList.push_back(row->RoleID);
  }
}

// The result points into the index and holds until the next Init. The name is copied to a string
// because this map's lookup takes its key type.
const VoiceFileArgs* VoiceManager::FindVoice(std::string_view scriptname) const {
  auto it = m_VoiceDataDic.find(std::string(scriptname));
  return it == m_VoiceDataDic.end() ? nullptr : &it->second;
}

// Plays nothing: it writes the text that names the cue, the bank and the speakers.
std::optional<std::string> VoiceManager::PlayVoicePre(std::string_view voicestr) const {
  const VoiceFileArgs* voice = FindVoice(voicestr);
  if (!voice) {
    Log::Plain::Warning(engine::Format("VoiceManager: the voice table has no voice \"{0}\"; nothing is queued",
                                       voicestr));
    return std::nullopt;
  }
  std::string roles;
  for (std::uint32_t id : voice->RoleIDList) {
    // The fields of the text are separated by blanks, so the ids are joined by '_': roles 3 and 12
    // give "roleid:3_12". A voice without speakers gives an empty "roleid:".
    if (!roles.empty()) roles += '_';
    roles += std::to_string(id);
  }
  return engine::Format("filename:{0} acbname:{1} roleid:{2} id:{3}", voice->FileName, voice->ACBName, roles,
                        std::string(voicestr));
}

float VoiceManager::VoiceVolume(const std::vector<std::uint32_t>& roleidlist) {
  float volume = Volume(ENUM_VOICESETTING_ITEM::VoiceVol);
  if (roleidlist.empty()) return volume;
  // A role's own volume item lies five above its id: role 1 uses item 6 and role 28 item 33. With
  // VoiceVol 0.8 and an own item of 0.5 the result is 0.4. Ids outside 1 to 28 must not reach the
  // cast.
  if (roleidlist.size() == 1 && roleidlist[0] >= 1 && roleidlist[0] <= 28)
    return volume * Volume(static_cast<ENUM_VOICESETTING_ITEM>(roleidlist[0] + 5));
  return volume * Volume(ENUM_VOICESETTING_ITEM::OtherVol);
}

std::shared_ptr<engine::AudioBank> VoiceManager::Bank(std::string_view name) const {
  auto it = acb_VoiceDic.find(name);
  return it == acb_VoiceDic.end() ? nullptr : it->second;
}

void VoiceManager::PruneFinishedPlayers() {
  // Players of earlier lines stay recorded only while they still sound: a
  // whole play would otherwise keep one player per line it ever voiced.
  for (auto it = m_scriptVoiceDict.begin(); it != m_scriptVoiceDict.end();) {
    const engine::CuePlayerStatus status = it->second->Status();
    const bool sounding = status == engine::CuePlayerStatus::Playing || status == engine::CuePlayerStatus::Prep;
    // The current name stays even when its player has finished, because GetVoiceStatus looks it up
    // here and would otherwise report Error for a line that simply ended.
    if (!sounding && it->first != m_CurVoiceName && it->second != m_CurVoice)
      it = m_scriptVoiceDict.erase(it);
    else
      ++it;
  }
}

// Starts the cue and then builds the jobs, even when the bank is missing. It does not call
// StopVoice, so a voice started earlier may sound on beside the new one.
std::vector<RoleVoiceArgs> VoiceManager::PlayVoice(const std::string& filename, const std::string& acbname,
                                                   const std::vector<std::uint32_t>& roleidlist) {
  float volume = 1;
  float duration = 0;
  if (std::shared_ptr<engine::AudioBank> bank = Bank(acbname)) {
    // Runs before the new names are set, so the line just before this one is still protected and
    // goes at a later call.
    PruneFinishedPlayers();
    volume = VoiceVolume(roleidlist);
    auto player = std::make_shared<engine::CuePlayer>();
    player->SetCue(bank, filename);
    player->SetVolume(volume);
    player->Start();
    // The player is shared between m_CurVoice and the map below: StopVoice can let go of the first
    // while the status stays readable through the second.
    m_CurVoice = player;
    m_CurVoiceName = filename;
    const int ms = bank->CueLengthMs(filename);
    if (ms < 0)
      Log::Plain::Warning(engine::Format("VoiceManager: bank {0} has no cue \"{1}\"", acbname, filename));
    // Milliseconds to seconds: 2500 gives 2.5. An absent cue has a negative length and becomes 0
    // here.
    duration = ms > 0 ? static_cast<float>(ms) * 0.001f : 0.0f;
    m_scriptVoiceDict[filename] = std::move(player);
  } else {
    Log::Plain::Warning(engine::Format("VoiceManager: voice bank \"{0}\" is not loaded; \"{1}\" plays nothing",
                                       acbname, filename));
  }

  std::vector<RoleVoiceArgs> jobs;
  // One set of values runs through all speakers. If the first role says "fps:12" and the second
  // has no fps, the second also gets 12 and not the default 8.
  RoleVoiceArgs current;
  current.Delay = kDefaultDelay;
  current.Fps = kDefaultFps;
  current.Interval = kDefaultInterval;
  current.Threshold = kDefaultThreshold;
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  for (std::uint32_t id : roleidlist) {
    const S_RoleData_DB* role = db ? db->RoleDataDB.GetData(id) : nullptr;
    if (!role) {
      Log::Plain::Warning(engine::Format("VoiceManager: the role table has no role {0}; it gets no lip-sync", id));
      continue;
    }
    ApplyVoiceArgs(role->VoiceArgs, role->ID, current);
    // A copy, so the name and length of this speaker do not enter the values the next one
    // inherits.
    RoleVoiceArgs job = current;
    job.Anim = role->RoleName;
    job.DurTime = duration;
    job.Vol = volume;
    jobs.push_back(std::move(job));
  }
  CurVoiceVol = volume;
  return jobs;
}

void VoiceManager::PlayVoice(const std::string& scriptname) {
  // The running voice stops before the name is looked up, so a replay of an unknown name still
  // silences it.
  StopVoice();
  const VoiceFileArgs* voice = FindVoice(scriptname);
  if (!voice) {
    Log::Plain::Warning(engine::Format("VoiceManager: no voice \"{0}\" to replay", scriptname));
    return;
  }
  std::shared_ptr<engine::AudioBank> bank = Bank(voice->ACBName);
  if (!bank) {
    Log::Plain::Warning(engine::Format("VoiceManager: voice bank \"{0}\" is not loaded; \"{1}\" is not replayed",
                                       voice->ACBName, scriptname));
    return;
  }
  auto player = std::make_shared<engine::CuePlayer>();
  player->SetCue(bank, voice->FileName);
  player->SetVolume(VoiceVolume(voice->RoleIDList));
  player->Start();
  // Neither the map nor m_CurVoiceName is touched, so GetVoiceStatus goes on reporting the story
  // voice's player.
  m_CurVoice = std::move(player);
}

void VoiceManager::StopVoice() {
  if (!m_CurVoice) return;
  m_CurVoice->Stop();
  // A replay's player is recorded nowhere else: letting go of it here
  // releases its mixer place. A story voice's player stays in the map.
  m_CurVoice.reset();
}

int VoiceManager::GetVoiceStatus() const {
  auto it = m_scriptVoiceDict.find(m_CurVoiceName);
  if (m_CurVoiceName.empty() || it == m_scriptVoiceDict.end())
    return static_cast<int>(engine::CuePlayerStatus::Error);
  return static_cast<int>(it->second->Status());
}

// A null bank is ignored, so a failed load does not replace a bank already held under the name.
void VoiceManager::AddVoiceCue(std::shared_ptr<engine::AudioBank> bank, const std::string& name) {
  if (!bank) return;
  acb_VoiceDic[name] = std::move(bank);
}

void VoiceManager::RemoveVoiceCue() {
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  for (auto it = acb_VoiceDic.begin(); it != acb_VoiceDic.end();) {
    if (it->first == kCommonBank || (!m_commonBankName.empty() && it->first == m_commonBankName)) {
      ++it;
      continue;
    }
    // The map entry goes even without an audio system; with one, the cue sheet is taken out under
    // the same name first.
    if (audio) audio->RemoveCueSheet(it->first);
    it = acb_VoiceDic.erase(it);
  }
  m_VoiceLoadingDataDic.clear();
  m_bankRequests.clear();
}

bool VoiceManager::HasVoiceCue(std::string_view name) const {
  return !name.empty() && acb_VoiceDic.find(name) != acb_VoiceDic.end();
}

void VoiceManager::ChangeVoiceCue(const std::string& name) {
  auto it = acb_VoiceDic.find(name);
  if (it == acb_VoiceDic.end()) return;
  acb_CurVoice = it->second;
  // The story players are forgotten with the change of bank, so GetVoiceStatus gives Error until
  // the next story voice. m_CurVoice keeps its own reference and can still be stopped.
  m_scriptVoiceDict.clear();
}

void VoiceManager::LoadCommonVoice(const std::string& name) {
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  acb_CommonVoice = audio ? audio->GetBank(name) : nullptr;
}

std::shared_ptr<engine::AudioBank> VoiceManager::GetCurVoiceACB(const std::string& cue) const {
  // The current bank comes first, so it wins when both banks hold the cue.
  if (acb_CurVoice && acb_CurVoice->HasCue(cue)) return acb_CurVoice;
  if (acb_CommonVoice && acb_CommonVoice->HasCue(cue)) return acb_CommonVoice;
  Log::Plain::Warning(engine::Format("缺少音频资源：{0}，包：{1}", cue, acb_CurVoice ? acb_CurVoice->Name() : ""));
  return nullptr;
}

std::shared_ptr<engine::CueSheet> VoiceManager::GetVoiceCueSheet(const std::string& name, const std::string& path) {
  if (name.empty() || path.empty()) return nullptr;
  // The name alone decides: a second call with another path gets the sheet already being added,
  // until RemoveVoiceCueSheet or RemoveVoiceCue drops it.
  if (auto it = m_VoiceLoadingDataDic.find(name); it != m_VoiceLoadingDataDic.end()) return it->second;
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (!audio) return nullptr;
  std::shared_ptr<engine::CueSheet> sheet = audio->AddCueSheetFile(name, path);
  m_VoiceLoadingDataDic.emplace(name, sheet);
  return sheet;
}

std::shared_ptr<engine::CueSheet> VoiceManager::GetVoiceCueSheet(const std::string& name,
                                                                 std::vector<std::uint8_t> bytes) {
  if (name.empty()) return nullptr;
  // Shares its entries with the path form; when the name is already there the given bytes go
  // unused.
  if (auto it = m_VoiceLoadingDataDic.find(name); it != m_VoiceLoadingDataDic.end()) return it->second;
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  if (!audio) return nullptr;
  std::shared_ptr<engine::CueSheet> sheet = audio->AddCueSheet(name, std::move(bytes));
  m_VoiceLoadingDataDic.emplace(name, sheet);
  return sheet;
}

std::shared_ptr<engine::FileRequest> VoiceManager::GetVoiceBankRequest(const std::string& name,
                                                                       const std::string& path) {
  if (name.empty()) return nullptr;
  // One request per name: later callers share the first and their path is not looked at, until the
  // entry is removed.
  if (auto it = m_bankRequests.find(name); it != m_bankRequests.end()) return it->second;
  std::shared_ptr<engine::FileRequest> request = engine::FileRequest::Start(path);
  m_bankRequests.emplace(name, request);
  return request;
}

}  // namespace avg
