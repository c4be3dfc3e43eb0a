// The voice side of the sound front end: voice commands queued for the
// story, the line's voice and its lip-sync loops, back-log replays, and the
// script voice banks loaded ahead of their lines.
#include <algorithm>
#include <utility>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Paths.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/sound/MouthAnim.h"
#include "src/sound/SoundManager.h"
#include "src/state/ENUM_VOICESETTING_ITEM.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"

namespace avg {
namespace {

// The bus the voice category plays on; its level drives the mouths.
constexpr const char* kVoiceBus = "BUS1";
// The shortest look interval: a role's interval of 0 or less would never
// move the loop's clock on.
constexpr float kMinInterval = 0.01f;

// Only hosts the voice bank loads.
class VoiceBankLoader : public engine::Component {};

bool VoicesOn() {
  GameDataSystem* data = GameRegistry::Get<GameDataSystem>();
  GameMenuSetting* settings = data ? data->GetgameMenuSetting() : nullptr;
  if (!settings) return true;
  // A record without the switch (an older one) has voices on, as a missing
  // volume item reads as full volume.
  auto it = settings->VolDic.find(ENUM_VOICESETTING_ITEM::VoiceState);
  return it == settings->VolDic.end() || it->second != 0;
}

// "x.acb" is the file and "x" the bank; a plain "x" is the bank of "x.acb".
void SplitBankName(const std::string& name, std::string& file, std::string& bank) {
  static const std::string ext = ".acb";
  if (name.find(ext) == std::string::npos) {
    file = name + ext;
    bank = name;
    return;
  }
  file = name;
  bank = name;
  for (std::size_t at = bank.find(ext); at != std::string::npos; at = bank.find(ext, at)) bank.erase(at, ext.size());
}

// Forgets a bank load that ended before it finished (its host went away), so
// the bank can be requested again.
struct LoadGuard {
  engine::Ref<SoundManager> owner;
  std::string name;
  std::string bank;
  std::function<void(SoundManager&, const std::string&, const std::string&)> forget;
  bool finished = false;
  ~LoadGuard() {
    if (!finished)
      if (SoundManager* manager = owner.Get()) forget(*manager, name, bank);
  }
};

}  // namespace

std::function<void(std::string_view args)>& SoundManager::QueueVoiceCommandHook() {
  static std::function<void(std::string_view)> hook;
  return hook;
}

namespace {

// The hook queues into the run's story, which ends with the run.
[[maybe_unused]] const bool s_voiceCommandHookEndsWithTheRun =
    engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { SoundManager::QueueVoiceCommandHook() = nullptr; });

}  // namespace

void SoundManager::InitVoice() {
  if (m_VoiceMgr) m_VoiceMgr->Init();
}

void SoundManager::RegisterCommonVoiceBank(const std::string& name) {
  if (!m_VoiceMgr || name.empty()) return;
  m_VoiceMgr->SetCommonBankName(name);
  LoadScriptVoiceSuccess(name);
}

void SoundManager::ResetVoice() {
  if (m_VoiceMgr) m_VoiceMgr->ResetVoice();
  // Leaving a story stops every sound first; mouths must not go on moving
  // for a voice nobody hears (the next story's characters may share names).
  for (const engine::RoutineHandle& loop : m_lipSyncLoops) loop.Stop();
  m_lipSyncLoops.clear();
}

const std::string& SoundManager::CurVoiceStr() const {
  static const std::string none;
  return m_VoiceMgr ? m_VoiceMgr->CurVoiceStr : none;
}

int SoundManager::GetVoiceStatus() const {
  return m_VoiceMgr ? m_VoiceMgr->GetVoiceStatus() : static_cast<int>(engine::CuePlayerStatus::Error);
}

bool SoundManager::IsVoiceSounding() const {
  if (CurVoiceStr().empty() || !IsPlayVoice()) return false;
  const auto status = static_cast<engine::CuePlayerStatus>(GetVoiceStatus());
  return status == engine::CuePlayerStatus::Prep || status == engine::CuePlayerStatus::Playing;
}

void SoundManager::PlayVoicePre(std::string_view voicestr) {
  if (!m_VoiceMgr) {
    Log::Plain::Error(engine::Format("SoundManager: no voice player; voice \"{0}\" is not queued", voicestr));
    return;
  }
  std::optional<std::string> args = m_VoiceMgr->PlayVoicePre(voicestr);
  if (!args) return;
  std::function<void(std::string_view)>& queue = QueueVoiceCommandHook();
  if (!queue) {
    Log::Plain::Error(engine::Format("SoundManager: no story to queue voice \"{0}\" in", voicestr));
    return;
  }
  queue(*args);
}

void SoundManager::PlayVoice(const std::string& filename, const std::string& acbname,
                             const std::vector<std::uint32_t>& roleidlist, const std::string& voicestr, bool skipping) {
  if (!m_VoiceMgr) return;
  m_VoiceMgr->SetVoiceStr(voicestr);
  // Skipping, or voices switched off in the settings: the line keeps its
  // voice name (the back-log and saves name it) and nothing sounds.
  if (skipping || !VoicesOn()) {
    isPlayVoice = false;
    return;
  }
  isPlayVoice = true;
  std::vector<RoleVoiceArgs> jobs = m_VoiceMgr->PlayVoice(filename, acbname, roleidlist);
  if (roleidlist.empty()) return;
  std::erase_if(m_lipSyncLoops, [](const engine::RoutineHandle& h) { return !h.Running(); });
  for (RoleVoiceArgs& job : jobs) m_lipSyncLoops.push_back(StartRoutine(LipSync(std::move(job))));
}

void SoundManager::PlayVoice(std::string_view scriptname) {
  if (m_VoiceMgr) m_VoiceMgr->PlayVoice(std::string(scriptname));
}

engine::Routine SoundManager::LipSync(RoleVoiceArgs job) {
  const std::string key = job.Anim.empty() ? std::string() : job.Anim + "_mouth";
  const float divisor = job.Vol == 0 ? 0.00001f : job.Vol;
  const float interval = std::max(job.Interval, kMinInterval);
  // The clock runs from the voice's start: a mouth that comes late follows
  // only what is left of the voice, and one that never comes holds nothing.
  float remaining = job.DurTime;
  while (!key.empty() && remaining > 0 && !FindMouthAnim(key)) {
    co_await engine::NextFrame{};
    remaining -= engine::Time::DeltaTime();
  }
  while (remaining > 0) {
    float level = 0;
    if (engine::AudioSystem* audio = engine::AudioSystem::Current())
      if (std::optional<engine::BusLevels> levels = audio->GetBusLevels(kVoiceBus))
        for (int c = 0; c < levels->channels && c < static_cast<int>(levels->peak.size()); ++c)
          level += levels->peak[c] / divisor;
    // Looked up at every sample: the character may leave the stage mid-voice.
    if (!key.empty() && level > job.Threshold)
      if (IMouthAnim* mouth = FindMouthAnim(key)) mouth->activeMouth(job.Delay, job.Fps);
    co_await engine::Seconds{interval};
    remaining -= interval;
  }
}

bool SoundManager::IsLoadingVoiceBank(const std::string& acbname) const {
  std::string file, bank;
  SplitBankName(acbname, file, bank);
  return std::find(m_loadingVoiceBanks.begin(), m_loadingVoiceBanks.end(), bank) != m_loadingVoiceBanks.end();
}

void SoundManager::LoadScriptVoice(const std::string& scriptname, std::function<void()> handle) {
  if (!m_VoiceMgr || scriptname.empty() || scriptname == VoiceManager::kCommonBank) return;
  if (std::find(_preloadvoicelist.begin(), _preloadvoicelist.end(), scriptname) != _preloadvoicelist.end()) return;
  std::string file, bank;
  SplitBankName(scriptname, file, bank);
  // Already here (the common bank, or one loaded under its other spelling):
  // adding it again would take it away while the new copy loads.
  if (m_VoiceMgr->HasVoiceCue(bank)) return;
  _preloadvoicelist.push_back(scriptname);
  if (!m_voiceBankLoader) m_voiceBankLoader = Owner().AddComponent<VoiceBankLoader>();
  engine::Component* host = m_voiceBankLoader.Get();
  if (!host) {
    Log::Plain::Error(engine::Format("SoundManager: cannot load voice bank {0}", scriptname));
    std::erase(_preloadvoicelist, scriptname);
    return;
  }
  m_loadingVoiceBanks.push_back(bank);
  host->StartRoutine(LoadVoiceBank(scriptname, std::move(handle)));
}

void SoundManager::ForgetVoiceBank(const std::string& name, const std::string& bank) {
  if (std::erase(_preloadvoicelist, name) > 0)
    Log::Plain::Warning(engine::Format("SoundManager: loading voice bank {0} was ended; it can be requested again", name));
  std::erase(m_loadingVoiceBanks, bank);
  if (m_VoiceMgr) {
    m_VoiceMgr->RemoveVoiceCueSheet(bank);
    m_VoiceMgr->RemoveVoiceBankRequest(bank);
  }
}

// Polls frame by frame rather than co_await an Until with a capturing
// lambda: g++ 12 mishandles the lifetime of such a temporary's captures
// across the suspension.
engine::Routine SoundManager::LoadVoiceBank(std::string name, std::function<void()> handle) {
  LoadGuard guard;
  guard.owner = this;
  guard.name = name;
  std::string file;
  SplitBankName(name, file, guard.bank);
  guard.forget = [](SoundManager& manager, const std::string& n, const std::string& b) { manager.ForgetVoiceBank(n, b); };
  const std::string bank = guard.bank;

  std::shared_ptr<engine::FileRequest> request =
      m_VoiceMgr->GetVoiceBankRequest(bank, engine::Paths::PackedDataPath() + "/" + file);
  while (!request->IsDone()) co_await engine::NextFrame{};
  if (!request->Ok())
    Log::Plain::Error(engine::Format("SoundManager: voice bank file {0} cannot be read: {1}", file, request->Error()));
  std::shared_ptr<engine::CueSheet> sheet = m_VoiceMgr->GetVoiceCueSheet(bank, request->TakeBytes());
  if (!sheet) {
    Log::Plain::Error(engine::Format("SoundManager: no audio system to load voice bank {0}", bank));
    guard.finished = true;
    std::erase(m_loadingVoiceBanks, bank);
    co_return;
  }
  while (sheet->IsLoading()) co_await engine::NextFrame{};
  guard.finished = true;
  std::erase(m_loadingVoiceBanks, bank);
  LoadScriptVoiceSuccess(bank);
  if (handle) handle();
}

void SoundManager::LoadScriptVoiceSuccess(const std::string& name) {
  if (!m_VoiceMgr || name.empty()) return;
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  std::shared_ptr<engine::AudioBank> bank = audio ? audio->GetBank(name) : nullptr;
  if (bank)
    m_VoiceMgr->AddVoiceCue(std::move(bank), name);
  else
    Log::Plain::Error(engine::Format("SoundManager: voice bank {0} did not load; its voices play nothing", name));
  m_VoiceMgr->RemoveVoiceCueSheet(name);
}

void SoundManager::UnLoadScriptVoice() {
  _preloadvoicelist.clear();
  m_loadingVoiceBanks.clear();
  // A load still under way would add its bank after the unload.
  if (engine::Component* host = m_voiceBankLoader.Get()) host->StopAllRoutines();
  if (m_VoiceMgr) m_VoiceMgr->RemoveVoiceCue();
}

std::shared_ptr<engine::CueSheet> SoundManager::GetVoiceCueSheet(const std::string& acbname, const std::string& acbpath) {
  return m_VoiceMgr ? m_VoiceMgr->GetVoiceCueSheet(acbname, acbpath) : nullptr;
}

std::shared_ptr<engine::CueSheet> SoundManager::GetVoiceCueSheet(const std::string& acbname,
                                                                 std::vector<std::uint8_t> bytes) {
  return m_VoiceMgr ? m_VoiceMgr->GetVoiceCueSheet(acbname, std::move(bytes)) : nullptr;
}

void SoundManager::RemoveVoiceCueSheet(const std::string& acbname) {
  if (m_VoiceMgr) m_VoiceMgr->RemoveVoiceCueSheet(acbname);
}

std::shared_ptr<engine::FileRequest> SoundManager::GetVoiceBankRequest(const std::string& acbname,
                                                                       const std::string& acbpath) {
  return m_VoiceMgr ? m_VoiceMgr->GetVoiceBankRequest(acbname, acbpath) : nullptr;
}

}  // namespace avg
