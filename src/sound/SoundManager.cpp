/*
 * Routes play and stop requests by sound kind to the channel players and loads the banks behind
 * them. InitSoundMgr registers the audio configuration and builds the channels; PreLoad or
 * LoadCueSheets then hands each channel its bank, and InitResource sets the volumes and fills the
 * script-name maps. Plays by script name need those maps and return silently for a name not in
 * them, while a play by id reads the database row directly. Voices stay outside the channel map
 * and are stopped through the voice manager and the component's own audio source.
 */
#include "src/sound/SoundManager.h"

#include <unistd.h>

#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/platform/DurableWriter.h"
#include "engine/platform/File.h"
#include "engine/platform/FileRequest.h"
#include "engine/platform/Paths.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/Log.h"
#include "src/core/GameRegistry.h"
#include "src/sound/BGMManager.h"
#include "src/sound/EffectSoundManager.h"
#include "src/sound/LoopEffectSoundManager.h"
#include "src/sound/SoundPreLoadInfo.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"

namespace avg {
namespace {

const char* KindName(ENUM_SOUNDTYPE type) {
  switch (type) {
    case ENUM_SOUNDTYPE::bgm: return "bgm";
    case ENUM_SOUNDTYPE::effect: return "effect";
    case ENUM_SOUNDTYPE::loopeffect: return "loopeffect";
    case ENUM_SOUNDTYPE::voice: return "voice";
    case ENUM_SOUNDTYPE::commonvoice: return "commonvoice";
  }
  return "?";
}

std::string PackedFile(const std::string& name) { return engine::Paths::PackedDataPath() + "/" + name; }
std::string PersistentFile(const std::string& name) { return engine::Paths::PersistentDataPath() + "/" + name; }

// Without a current audio system the volume is dropped, not kept for later.
void SetCategory(const char* category, float volume) {
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->SetCategoryVolume(category, volume);
}

// Copies the configuration file to the persistent folder and returns the
// path to register it from: the copy, or the packed file itself when the
// copy cannot be made (a full disk, a folder in its place), since the packed
// file holds the same bytes and sound must not be lost for want of a copy.
// That is said once a run for each copy; the folder in the way is kept.
std::string CopyConfig(const std::string& acf, std::span<const std::uint8_t> bytes) {
  // The bytes go to "<name>.tmp" first and are renamed over the target, so a write cut short does
  // not leave a half-written configuration under the real name.
  const std::string target = PersistentFile(acf);
  const std::string temporary = target + ".tmp";
  std::string why;
  int error = 0;
  if (engine::File::DirectoryExists(target)) {
    why = "it is a folder";
  } else if (!engine::File::WriteSynced(temporary, bytes.data(), bytes.size(), error) ||
             !engine::File::RenameSynced(temporary, target, error)) {
    ::unlink(temporary.c_str());
    // `error` holds the code of whichever step failed, so the unlink before this cannot change the
    // reason reported.
    why = std::generic_category().message(error);
  }
  if (why.empty()) return target;
  static std::set<std::string> said;
  if (said.insert(target).second)
    Log::Plain::Warning(engine::Format(
        "SoundManager: the audio configuration could not be copied to {0} ({1}); it is registered from {2}", target,
        why, PackedFile(acf)));
  return PackedFile(acf);
}

void RegisterConfig(const std::string& path) {
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->RegisterConfig(path);
}

// Without a readable packed file the earlier configuration is kept rather
// than replaced by an empty one.
void CopyAndRegisterConfig(const std::string& acf) {
  if (acf.empty()) {
    Log::Plain::Error("SoundManager: no audio configuration file is configured (SoundAcf)");
    return;
  }
  // Stays without a value when the packed file does not exist, which the check below turns into a
  // warning and an early return.
  std::optional<std::vector<std::uint8_t>> bytes;
  if (engine::File::Exists(PackedFile(acf))) bytes = engine::File::ReadBytes(PackedFile(acf));
  if (!bytes) {
    Log::Plain::Warning(engine::Format("SoundManager: audio configuration {0} could not be read", PackedFile(acf)));
    return;
  }
  // A run killed while copying left its temporary file beside the copy.
  engine::DurableWriter::ClearStaleTemporaries(PersistentFile(acf));
  RegisterConfig(CopyConfig(acf, *bytes));
}

}  // namespace

void SoundManager::InitSoundMgr() {
  // The configuration is read synchronously: start-up needs it before any
  // bank is added, and an asynchronous request would only complete on a
  // later frame, which a wait here could never reach.
  CopyAndRegisterConfig(GameSystemDefine::SOUNDACF_NAME().value_or(""));
  // Added once; a repeated InitSoundMgr reuses the same source.
  if (!m_soundSource) m_soundSource = Owner().AddComponent<engine::AudioSource>();
  // emplace leaves an existing key alone, so without this clear a second call would keep the old
  // channels. The new ones cannot play until Init gives them a bank.
  m_SoundManagerDic.clear();
  m_SoundManagerDic.emplace(ENUM_SOUNDTYPE::bgm, std::make_unique<BGMManager>());
  m_SoundManagerDic.emplace(ENUM_SOUNDTYPE::effect, std::make_unique<EffectSoundManager>());
  m_SoundManagerDic.emplace(ENUM_SOUNDTYPE::loopeffect, std::make_unique<LoopEffectSoundManager>());
  m_VoiceMgr = std::make_unique<VoiceManager>();
}

// A configured name "x" gives "x.acb". The result is empty for `voice`, which has no bank here,
// and for a kind whose name is unset or empty; callers take that as "nothing to load".
std::string SoundManager::GetACBNameBySoundType(ENUM_SOUNDTYPE type) {
  const std::optional<std::string>* name = nullptr;
  switch (type) {
    case ENUM_SOUNDTYPE::bgm: name = &GameSystemDefine::SOUNDBGM_NAME(); break;
    case ENUM_SOUNDTYPE::effect: name = &GameSystemDefine::SOUNDEFFECT_NAME(); break;
    case ENUM_SOUNDTYPE::loopeffect: name = &GameSystemDefine::SOUNDLOOPEFFECT_NAME(); break;
    case ENUM_SOUNDTYPE::commonvoice: name = &GameSystemDefine::SOUNDVOICECOMMON_NAME(); break;
    case ENUM_SOUNDTYPE::voice: break;
  }
  // The order matters: each test makes the next dereference valid, from the pointer to the
  // optional to its text.
  if (!name || !*name || (*name)->empty()) return "";
  return **name + ".acb";
}

// Null for a kind without a channel, such as the two voice kinds, and before InitSoundMgr. The map
// keeps ownership, so the pointer must not be held across a rebuild of the channels.
BaseSoundManager* SoundManager::Channel(ENUM_SOUNDTYPE type) const {
  auto it = m_SoundManagerDic.find(type);
  return it == m_SoundManagerDic.end() ? nullptr : it->second.get();
}

// Only queues the steps; a channel gets its bank later, when its step calls the handler.
void SoundManager::PreLoad() {
  GamePreloadSystem* queue = GameRegistry::Get<GamePreloadSystem>();
  if (!queue) {
    Log::Plain::Error("SoundManager: no preload queue for the sound banks");
    return;
  }
  // A kind without a configured bank is logged and skipped, and the remaining kinds are still
  // queued.
  auto add = [&](ENUM_SOUNDTYPE type, SoundPreLoadInfo::CompleteHandler done) {
    const std::string acb = GetACBNameBySoundType(type);
    if (acb.empty()) {
      Log::Plain::Error(engine::Format("SoundManager: no bank is configured for {0}; it is not loaded", KindName(type)));
      return;
    }
    queue->AddPreLoadInfo(std::make_unique<SoundPreLoadInfo>(type, acb, std::move(done)));
  };
  // The steps may outlive this component (the queue belongs to a module).
  engine::Ref<SoundManager> self(this);
  for (auto& [type, channel] : m_SoundManagerDic)
    add(type, [self, type](const std::shared_ptr<engine::AudioBank>& bank) {
      // The channel is looked up by kind when the bank arrives, because InitSoundMgr may have
      // replaced it since the step was queued; a captured channel pointer could dangle.
      if (SoundManager* manager = self.Get())
        if (BaseSoundManager* target = manager->Channel(type)) target->Init(bank);
    });
  const std::string voiceAcb = GetACBNameBySoundType(ENUM_SOUNDTYPE::commonvoice);
  // Common voices have no channel to initialise, so the handler ignores the bank itself and passes
  // on its name.
  add(ENUM_SOUNDTYPE::commonvoice, [self, voiceAcb](const std::shared_ptr<engine::AudioBank>&) {
    if (SoundManager* manager = self.Get()) manager->OnCommonVoiceLoaded(voiceAcb);
  });
}

// Cuts the name at its first dot, so "cv.acb" is registered as "cv". Without a dot,
// m_commonVoiceBankName keeps its earlier value and that is registered.
void SoundManager::OnCommonVoiceLoaded(const std::string& acbName) {
  const std::size_t dot = acbName.find('.');
  if (dot == std::string::npos)
    Log::Plain::Warning(engine::Format("SoundManager: common voice bank name \"{0}\" has no extension", acbName));
  else
    m_commonVoiceBankName = acbName.substr(0, dot);
  RegisterCommonVoiceBank(m_commonVoiceBankName);
  // Lip sync compares the level of the voice bus with a threshold, so it depends on the bus
  // setting and the analyzer being set up here.
  if (engine::AudioSystem* audio = engine::AudioSystem::Current()) {
    audio->AttachDspBusSetting(kDspBusSetting);
    audio->SetBusAnalyzer(true);
  }
}

void SoundManager::InitResource() {
  GameMenuSetting* settings = nullptr;
  if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>()) settings = data->GetgameMenuSetting();
  // Without settings the categories keep the volumes they have. Effects and loops share the one
  // effect volume.
  if (settings) {
    SetCategory("BGM", settings->GetVolume(ENUM_VOICESETTING_ITEM::BGMVol));
    SetCategory("SE", settings->GetVolume(ENUM_VOICESETTING_ITEM::EffectVol));
    SetCategory("LOOPSE", settings->GetVolume(ENUM_VOICESETTING_ITEM::EffectVol));
    // Voices carry VoiceVol in each player's own volume (VoiceManager); the
    // category stays at the configuration's value so it is not counted twice.
  }
  // An optional hook: when it is set, later volume changes reach the categories through these two
  // handlers.
  if (registerVolumeHandlers) registerVolumeHandlers(&SoundManager::OnMusicVolumeChanged, &SoundManager::OnEffectVolumeChanged);
  // Both maps are emptied together so that a repeated call leaves no names from an earlier table.
  m_soundDataDic.clear();
  m_soundDataIdDic.clear();
  if (DB_Manager* db = GameRegistry::Get<DB_Manager>()) {
    // The position of the ordered walk lives in the table, so it is rewound before the loop; a
    // walk left at its end would yield no rows.
    T_DB<S_SoundResource_DB>& table = db->SoundResourceDB;
    table.ResetByOrder();
    // Ascending ids: of two rows with the same script name the higher id wins.
    while (const S_SoundResource_DB* row = table.GetDataByOrder()) {
      // Rows 3 and 7 both named "rain" leave the file and the id of row 7. Both maps get the same
      // keys, which the music plays rely on when they read the id with [].
      m_soundDataDic[row->ScriptName.str()] = row->FileName.str();
      m_soundDataIdDic[row->ScriptName.str()] = row->id;
    }
  }
  InitVoice();
}

void SoundManager::OnMusicVolumeChanged(float ratio) { SetCategory("BGM", ratio); }

void SoundManager::OnEffectVolumeChanged(float ratio) {
  SetCategory("SE", ratio);
  SetCategory("LOOPSE", ratio);
}

// Kinds without a channel and unknown script names do nothing, without a log line.
void SoundManager::PlaySound(ENUM_SOUNDTYPE type, const std::string& path, int loopTimes) {
  BaseSoundManager* channel = Channel(type);
  auto file = m_soundDataDic.find(path);
  if (!channel || file == m_soundDataDic.end()) return;
  channel->PlaySound(file->second, loopTimes);
  // The channel reports nothing back, so the unlock rests on the script name having been found,
  // not on the music being heard.
  if (type == ENUM_SOUNDTYPE::bgm)
    if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>()) data->UnlockBGM(m_soundDataIdDic[path]);
}

void SoundManager::PlaySound(ENUM_SOUNDTYPE type, std::uint32_t soundid) {
  BaseSoundManager* channel = Channel(type);
  DB_Manager* db = GameRegistry::Get<DB_Manager>();
  const S_SoundResource_DB* row = db ? db->SoundResourceDB.GetData(soundid) : nullptr;
  if (!channel || !row) return;
  // The channels ignore the loop count and decide looping by kind. Unlike a play by script name,
  // this one unlocks no music.
  channel->PlaySound(row->FileName.str(), -1);
}

void SoundManager::PlayBGM(const std::string& path, float ease) {
  BaseSoundManager* channel = Channel(ENUM_SOUNDTYPE::bgm);
  auto file = m_soundDataDic.find(path);
  if (!channel || file == m_soundDataDic.end()) return;
  // The ease becomes the fade-in time: 1.5 gives 1500 ms, up to the player's limit, where the
  // plain PlaySound uses the channel's default of 600 ms.
  channel->PlaySound(file->second, SoundArgs{ease});
  if (GameDataSystem* data = GameRegistry::Get<GameDataSystem>()) data->UnlockBGM(m_soundDataIdDic[path]);
}

void SoundManager::PlayLoopEffectSound(const std::string& path, int loopTimes, const std::string& channel) {
  BaseSoundManager* loop = Channel(ENUM_SOUNDTYPE::loopeffect);
  auto file = m_soundDataDic.find(path);
  if (!loop || file == m_soundDataDic.end()) return;
  // The channel reads these by position and type, the int first and the text second; any other
  // shape is logged and not played.
  loop->PlaySound(file->second, SoundArgs{loopTimes, channel});
}

// Ends the music or effect started last, fading over `ease` seconds. It does nothing for
// loopeffect, whose channel has no stop by type; use StopLoopEffectSound there.
void SoundManager::StopSound(ENUM_SOUNDTYPE type, float ease) {
  if (BaseSoundManager* channel = Channel(type)) channel->StopSound(ease);
}

void SoundManager::StopLoopEffectSound(float ease, const std::string& channel) {
  if (BaseSoundManager* loop = Channel(ENUM_SOUNDTYPE::loopeffect)) loop->StopSound(ease, SoundArgs{channel});
}

// Leaves the component's routines running, so a bank load under way still finishes.
void SoundManager::StopAll() {
  for (auto& [type, channel] : m_SoundManagerDic) channel->StopAllSound();
  StopAllVoice();
}

void SoundManager::StopAllVoice() {
  if (m_VoiceMgr) m_VoiceMgr->StopVoice();
  if (engine::AudioSource* source = m_soundSource.Get()) source->Stop();
}

// Also ends the component's routines, including a LoadCueSheets still in progress, whose `done` is
// then not called.
void SoundManager::StopVoice() {
  StopAllVoice();
  StopAllRoutines();
}

engine::RoutineHandle SoundManager::LoadCueSheets(std::function<void()> done) {
  return StartRoutine(LoadChannelBanks(std::move(done)));
}

engine::RoutineHandle SoundManager::LoadCueSheets(std::function<void(const std::string&)> done, std::string acf,
                                                  std::string acb) {
  // The routine takes its arguments by value because it outlives this call; references would
  // dangle after its first wait.
  return StartRoutine(LoadConfigAndBank(std::move(done), std::move(acf), std::move(acb)));
}

// The loaders poll frame by frame rather than co_await an Until with a
// capturing lambda: g++ 12 mishandles the lifetime of such a temporary's
// captures across the suspension (the request was freed while still in use).
engine::Routine SoundManager::LoadChannelBanks(std::function<void()> done) {
  // The kinds are copied first because the loop suspends, and a rebuild of the channel map during
  // a wait would invalidate an iterator into it.
  std::vector<ENUM_SOUNDTYPE> kinds;
  for (auto& entry : m_SoundManagerDic) kinds.push_back(entry.first);
  for (ENUM_SOUNDTYPE type : kinds) {
    const std::string acb = GetACBNameBySoundType(type);
    if (acb.empty()) continue;
    std::shared_ptr<engine::FileRequest> request = engine::FileRequest::Start(PackedFile(acb));
    while (!request->IsDone()) co_await engine::NextFrame{};
    engine::AudioSystem* audio = engine::AudioSystem::Current();
    if (!audio) {
      Log::Plain::Error(engine::Format("SoundManager: no audio system for {0}", acb));
      continue;
    }
    std::shared_ptr<engine::CueSheet> sheet = audio->AddCueSheet(acb, request->TakeBytes());
    while (sheet->IsLoading()) co_await engine::NextFrame{};
    // Init empties the player map, so a stop by type or by loop channel no longer finds sounds
    // already playing; StopAllSound still reaches them.
    if (BaseSoundManager* channel = Channel(type)) channel->Init(sheet->Bank());
  }
  // Called even when some kinds were skipped, so it marks the end of the attempt rather than
  // success for each bank.
  if (done) done();
}

engine::Routine SoundManager::LoadConfigAndBank(std::function<void(const std::string&)> done, std::string acf,
                                                std::string acb) {
  std::shared_ptr<engine::FileRequest> config = engine::FileRequest::Start(PackedFile(acf));
  while (!config->IsDone()) co_await engine::NextFrame{};
  // Registered before the bank is requested. If the read failed, the earlier configuration stays
  // and the bank is loaded all the same.
  if (config->Ok()) RegisterConfig(CopyConfig(acf, config->Bytes()));
  // `acb` comes without its extension: "cv" reads "cv.acb", while the cue sheet and `done` get
  // "cv". LoadChannelBanks registers its sheets with the extension.
  std::shared_ptr<engine::FileRequest> bank = engine::FileRequest::Start(PackedFile(acb + ".acb"));
  while (!bank->IsDone()) co_await engine::NextFrame{};
  engine::AudioSystem* audio = engine::AudioSystem::Current();
  // Returns without calling `done`, unlike LoadChannelBanks, so a caller waiting on it hears
  // nothing.
  if (!audio) {
    Log::Plain::Error(engine::Format("SoundManager: no audio system for {0}", acb));
    co_return;
  }
  std::shared_ptr<engine::CueSheet> sheet = audio->AddCueSheet(acb, bank->TakeBytes());
  while (sheet->IsLoading()) co_await engine::NextFrame{};
  if (done) done(acb);
}

}  // namespace avg
