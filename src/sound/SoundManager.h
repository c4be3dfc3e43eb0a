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

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "src/assets/ENUM_SOUNDTYPE.h"
#include "src/sound/BaseSoundManager.h"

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
  // Resets the voice player; until it exists, stopping the voice is all there is.
  void ResetVoice() { StopAllVoice(); }
  // Queues the voice command of a voice script name (Helper.PlayRoleVoice)
  // when the voice index knows the name. The index comes with the voice
  // player; until then no name is known and nothing is queued.
  void PlayVoicePre(std::string_view /*voicestr*/) {}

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
};

}  // namespace avg
