#pragma once
// The sound front end (component on "GameComponents"): every other part
// plays and stops music, sound effects and loop sounds through it. It owns
// one channel player per playable sound kind, registers the audio
// configuration, queues the start-up bank steps, keeps the sound table's
// script-name tables, binds the volume categories to the player's settings
// and unlocks a piece of music for the gallery whenever a script plays it
// by name.
//
// Phases: InitSoundMgr at registry creation (configuration, channels, no
// banks); PreLoad right after the table steps are queued (each channel gets
// its bank when its step ends); InitResource once the tables are read.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/assets/tables/ENUM_SOUNDTYPE.h"
#include "src/sound/BaseSoundManager.h"
#include "src/sound/VoiceManager.h"

namespace avg {

class SoundManager : public engine::Component {
 public:
  // The DSP bus setting attached once the common voice bank has loaded; its
  // "BUS1" carries the voices whose levels drive lip-sync.
  static constexpr const char* kDspBusSetting = "DspBusSetting_0";

  SoundManager() = default;
  SoundManager(const SoundManager&) = delete;  // owns its channels
  SoundManager& operator=(const SoundManager&) = delete;

  // Copies the audio configuration from the packed to the persistent folder
  // and registers it, adds the sound source, makes the channels.
  void InitSoundMgr();
  // Queues one bank step per channel (music, effects, loop effects), then
  // one for the common voice bank, on the start-up preload queue.
  void PreLoad();
  // Category volumes from the settings, the settings screen's volume
  // handlers, and the name tables of the sound table.
  void InitResource();

  // The bank file of a kind ("{0}.acb" over the configured name); empty for
  // voice, an unconfigured kind or a value outside the enumeration.
  static std::string GetACBNameBySoundType(ENUM_SOUNDTYPE type);

  // By script name; music played this way is unlocked for the gallery.
  void PlaySound(ENUM_SOUNDTYPE type, const std::string& path, int loopTimes);
  // By sound-table id; never unlocks.
  void PlaySound(ENUM_SOUNDTYPE type, std::uint32_t soundid);
  // Music by script name, fading in over `ease` seconds; unlocks it.
  void PlayBGM(const std::string& path, float ease);
  // A loop sound by script name on the named loop channel.
  void PlayLoopEffectSound(const std::string& path, int loopTimes, const std::string& channel);

  // Stops the channel of `type` (music and effects: the sound started last;
  // the loop channel answers a plain stop with nothing).
  void StopSound(ENUM_SOUNDTYPE type, float ease);
  void StopLoopEffectSound(float ease, const std::string& channel);
  // Every channel, then the voice.
  void StopAll();
  // The current voice.
  void StopAllVoice();
  // The current voice, then every routine of this component.
  void StopVoice();

  // ---- voices (bodies in SoundManagerVoice.cpp)
  // Empties the current line's voice name and ends its lip-sync loops.
  void ResetVoice();
  // Queues the voice command of a voice script name (Helper.PlayRoleVoice)
  // through QueueVoiceCommandHook when the voice index knows the name.
  void PlayVoicePre(std::string_view voicestr);
  // The voice of the current line: records `voicestr` as the line's voice
  // name and, unless `skipping` (a skip mode is on: the advance modes sit
  // above the sound front end, so the caller says) or voices are switched
  // off, plays it and starts one lip-sync loop per speaker.
  void PlayVoice(const std::string& filename, const std::string& acbname, const std::vector<std::uint32_t>& roleidlist,
                 const std::string& voicestr, bool skipping = false);
  // Replays a voice by voice script name (the back-log): no lip-sync.
  void PlayVoice(std::string_view scriptname);
  // engine::CuePlayerStatus of the line's voice as int; Error (4) without one.
  int GetVoiceStatus() const;
  float VoiceVol() const { return m_VoiceMgr ? m_VoiceMgr->CurVoiceVol : 0.0f; }
  // The last request was played (not skipped) at a volume above 0.
  bool IsPlayVoice() const { return m_VoiceMgr && isPlayVoice && m_VoiceMgr->CurVoiceVol > 0; }
  const std::string& CurVoiceStr() const;
  // The line has a voice that was played and has not finished: automatic
  // mode waits for it. A voice that stopped or failed waits for nothing.
  bool IsVoiceSounding() const;
  // Requests a script voice bank once ("name" or "name.acb" in the packed
  // folder); `handle` when it has loaded. The load survives StopVoice.
  void LoadScriptVoice(const std::string& scriptname, std::function<void()> handle = nullptr);
  void LoadScriptVoiceSuccess(const std::string& name);
  void UnLoadScriptVoice();
  bool HasVoiceACB(const std::string& acbname) const { return m_VoiceMgr && m_VoiceMgr->HasVoiceCue(acbname); }
  // The bank was requested and is still on its way.
  bool IsLoadingVoiceBank(const std::string& acbname) const;
  std::shared_ptr<engine::CueSheet> GetVoiceCueSheet(const std::string& acbname, const std::string& acbpath);
  std::shared_ptr<engine::CueSheet> GetVoiceCueSheet(const std::string& acbname, std::vector<std::uint8_t> bytes);
  void RemoveVoiceCueSheet(const std::string& acbname);
  std::shared_ptr<engine::FileRequest> GetVoiceBankRequest(const std::string& acbname, const std::string& acbpath);
  VoiceManager* VoiceMgr() const { return m_VoiceMgr.get(); }
  const std::vector<std::string>& PreloadVoiceList() const { return _preloadvoicelist; }
  // Lip-sync loops running now (one per speaker of the line's voice).
  int LipSyncLoops() const {
    int n = 0;
    for (const engine::RoutineHandle& loop : m_lipSyncLoops) n += loop.Running() ? 1 : 0;
    return n;
  }
  // Turns a voice command's argument text into a queued voice command; the
  // story layer fills it (the commands live above the sound front end), and
  // the run's end empties it.
  static std::function<void(std::string_view args)>& QueueVoiceCommandHook();
  // ---- end of voices

  // Reads the channel banks in turn (named with ".acb") and hands each to
  // its channel; then `done`.
  engine::RoutineHandle LoadCueSheets(std::function<void()> done);
  // Registers the configuration `acf` and loads the bank `acb`; then `done(acb)`.
  engine::RoutineHandle LoadCueSheets(std::function<void(const std::string&)> done, std::string acf,
                                      std::string acb);

  // The channel of a kind, or null.
  BaseSoundManager* Channel(ENUM_SOUNDTYPE type) const;
  // Script name -> file (cue) name and -> sound id.
  const std::unordered_map<std::string, std::string>& SoundDataDic() const { return m_soundDataDic; }
  const std::unordered_map<std::string, std::uint32_t>& SoundDataIdDic() const { return m_soundDataIdDic; }
  // The common voice bank's name, for the voice player (empty until loaded).
  const std::string& CommonVoiceBankName() const { return m_commonVoiceBankName; }
  engine::AudioSource* SoundSource() const { return m_soundSource.Get(); }

  // A settings volume change: the ratio (0..1) once it is stored.
  using VolumeHandler = void (*)(float ratio);
  // The settings screen sits above the sound front end, so the wiring that
  // owns both hands InitResource this registration: it gives the screen the
  // music and the effect handler.
  std::function<void(VolumeHandler music, VolumeHandler effect)> registerVolumeHandlers;

  // Seconds; read by the talk command once a line has finished typing.
  static inline float voiceDuringTime = 0;  // the main scene's: 0 again when it ends

 private:
  static void OnMusicVolumeChanged(float ratio);
  static void OnEffectVolumeChanged(float ratio);
  void OnCommonVoiceLoaded(const std::string& acbName);
  engine::Routine LoadChannelBanks(std::function<void()> done);
  engine::Routine LoadConfigAndBank(std::function<void(const std::string&)> done, std::string acf, std::string acb);

  // Filled bgm, effect, loopeffect: the map's order is the enumeration's.
  std::map<ENUM_SOUNDTYPE, std::unique_ptr<BaseSoundManager>> m_SoundManagerDic;
  engine::Ref<engine::AudioSource> m_soundSource;
  std::unordered_map<std::string, std::string> m_soundDataDic;
  std::unordered_map<std::string, std::uint32_t> m_soundDataIdDic;
  std::string m_commonVoiceBankName;

  // ---- voices
  void InitVoice();
  void RegisterCommonVoiceBank(const std::string& name);
  engine::Routine LipSync(RoleVoiceArgs job);
  engine::Routine LoadVoiceBank(std::string name, std::function<void()> handle);
  void ForgetVoiceBank(const std::string& name, const std::string& bank);
  std::unique_ptr<VoiceManager> m_VoiceMgr;
  bool isPlayVoice = false;
  std::vector<std::string> _preloadvoicelist;
  std::vector<std::string> m_loadingVoiceBanks;
  // Bank loads run on a component of their own: ending this component's
  // routines (a line's completion, the back-log) ends the lip-sync loops,
  // not a load.
  engine::Ref<engine::Component> m_voiceBankLoader;
  std::vector<engine::RoutineHandle> m_lipSyncLoops;
};

}  // namespace avg
