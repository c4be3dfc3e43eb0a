#pragma once
// The voice player the sound manager owns: the voice index built from the
// voice table, the loaded voice banks, the players of the story's voices and
// the volume of each voice from the player's per-character settings.
//
// A voice is named by its voice script name; the index maps it to a cue, the
// bank holding the cue and the characters who speak it. Banks are looked up
// by name in acb_VoiceDic: the common voice bank under its configured name,
// each script voice bank under its own once loaded.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBank.h"
#include "engine/audio/CuePlayer.h"
#include "engine/audio/CueSheet.h"
#include "src/sound/RoleVoiceArgs.h"
#include "src/sound/VoiceFileArgs.h"

namespace engine {
class FileRequest;
}

namespace avg {

class VoiceManager {
 public:
  // The bank name that unloading keeps (beside the configured common bank).
  static constexpr const char* kCommonBank = "Common";
  // The lip-sync defaults, taken before the first speaker's own values.
  static constexpr float kDefaultDelay = 0.1f;
  static constexpr int kDefaultFps = 8;
  static constexpr float kDefaultInterval = 0.1f;
  static constexpr float kDefaultThreshold = 0.1f;

  VoiceManager() = default;
  VoiceManager(const VoiceManager&) = delete;
  VoiceManager& operator=(const VoiceManager&) = delete;

  // The index from the voice table, in ascending id order: the first row of
  // a name gives cue, bank and id; every row with a speaker adds it.
  void Init();
  const VoiceFileArgs* FindVoice(std::string_view scriptname) const;

  // The argument text of the voice command for `voicestr`
  // ("filename:{0} acbname:{1} roleid:{2} id:{3}"), or nullopt (logged)
  // when the index lacks the name.
  std::optional<std::string> PlayVoicePre(std::string_view voicestr) const;

  // Plays the voice of the current line and gives one lip-sync job per
  // speaker that has a role row. A missing bank plays nothing (volume 1,
  // duration 0); a missing cue starts a player that reports Error.
  std::vector<RoleVoiceArgs> PlayVoice(const std::string& filename, const std::string& acbname,
                                       const std::vector<std::uint32_t>& roleidlist);
  // Replays a voice by voice script name (the back-log): stops the current
  // one; no lip-sync, the story's voice state is left alone.
  void PlayVoice(const std::string& scriptname);

  void SetVoiceStr(std::string voicestr) { CurVoiceStr = std::move(voicestr); }
  // Stops the voice started last (players of earlier story voices go on).
  void StopVoice();
  void ResetVoice() { CurVoiceStr.clear(); }
  // The status (engine::CuePlayerStatus as int) of the last story voice's
  // player; Error (4) when there is none.
  int GetVoiceStatus() const;

  // VoiceVol, times OtherVol for several speakers or one without an own
  // volume item, times the speaker's item for roles 1 to 28.
  static float VoiceVolume(const std::vector<std::uint32_t>& roleidlist);

  // The lip-sync keys of a role's voice arguments ("delay:0.1 fps:12
  // interval:0.1 threshold:0.1", blank-separated key:value pairs) replace
  // the values in `into`; other keys are ignored, malformed tokens and
  // values that are not numbers are logged and skipped.
  static void ApplyVoiceArgs(std::string_view text, std::uint32_t roleId, RoleVoiceArgs& into);

  // ---- banks
  void AddVoiceCue(std::shared_ptr<engine::AudioBank> bank, const std::string& name);
  // Removes every bank but the common one from the audio system and the map;
  // forgets cue sheets being added and pending requests.
  void RemoveVoiceCue();
  bool HasVoiceCue(std::string_view name) const;
  void ChangeVoiceCue(const std::string& name);
  void LoadCommonVoice(const std::string& name);
  // The bank of the current or the common voice that holds `cue`; null
  // (logged) when neither does.
  std::shared_ptr<engine::AudioBank> GetCurVoiceACB(const std::string& cue) const;
  // The cue sheet being added under `name`, or a new one from the file or
  // the bytes (null for an empty name or path).
  std::shared_ptr<engine::CueSheet> GetVoiceCueSheet(const std::string& name, const std::string& path);
  std::shared_ptr<engine::CueSheet> GetVoiceCueSheet(const std::string& name, std::vector<std::uint8_t> bytes);
  void RemoveVoiceCueSheet(const std::string& name) { m_VoiceLoadingDataDic.erase(name); }
  std::shared_ptr<engine::FileRequest> GetVoiceBankRequest(const std::string& name, const std::string& path);
  void RemoveVoiceBankRequest(const std::string& name) { m_bankRequests.erase(name); }
  // The configured common bank's name, which unloading keeps as well.
  void SetCommonBankName(std::string name) { m_commonBankName = std::move(name); }

  const std::string& CurVoiceName() const { return m_CurVoiceName; }
  engine::CuePlayer* CurVoice() const { return m_CurVoice.get(); }
  std::shared_ptr<engine::AudioBank> Bank(std::string_view name) const;
  std::size_t IndexSize() const { return m_VoiceDataDic.size(); }

  float CurVoiceVol = 1;
  std::string CurVoiceStr;

 private:
  void PruneFinishedPlayers();

  std::shared_ptr<engine::CuePlayer> m_CurVoice;
  std::string m_CurVoiceName;
  std::map<std::string, std::shared_ptr<engine::AudioBank>, std::less<>> acb_VoiceDic;
  std::unordered_map<std::string, std::shared_ptr<engine::CuePlayer>> m_scriptVoiceDict;
  std::unordered_map<std::string, VoiceFileArgs> m_VoiceDataDic;
  std::unordered_map<std::string, std::shared_ptr<engine::CueSheet>> m_VoiceLoadingDataDic;
  std::unordered_map<std::string, std::shared_ptr<engine::FileRequest>> m_bankRequests;
  std::shared_ptr<engine::AudioBank> acb_CurVoice;
  std::shared_ptr<engine::AudioBank> acb_CommonVoice;
  std::string m_commonBankName;
};

}  // namespace avg
