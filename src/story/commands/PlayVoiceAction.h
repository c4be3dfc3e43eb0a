#pragma once
// Plays the voice of a line ("filename", "acbname", "roleid", "id"): the
// sound manager records the line's voice name and, outside the skip modes,
// plays it with one lip-sync loop per speaker. The command records the
// stage state's VOICE entry (the line's talk command drops it when its batch
// ends), so a save made during the line replays the voice.
//
// Before it runs it waits, a bounded number of frames, for what the voice
// needs: its bank while that is still loading, and each speaker's mouth
// animator (a character shown in the same batch may still be on its way).
// Whatever does not come in time is logged and the voice plays without it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "src/story/runner/ActionBase.h"

namespace avg {

class PlayVoiceAction : public ActionBase {
 public:
  // Frames to wait for the speakers' mouths (a speaker heard off stage
  // never gets one) and for a bank still loading.
  static constexpr int kMouthWaitFrames = 15;
  static constexpr int kBankWaitFrames = 90;

  explicit PlayVoiceAction(std::string_view param = {});

  // Requests the voice's bank ahead of its line.
  void PreLoad() override;
  void Prepare() override;
  void Do() override;
  LoadingState GetLoadingState() const override;

  const std::string& FileName() const { return filename; }
  const std::string& AcbName() const { return acbname; }
  const std::vector<std::uint32_t>& RoleIds() const { return roleidlist; }
  const std::vector<std::string>& RoleNames() const { return rolenamelist; }
  const std::string& VoiceStr() const { return voicestr; }

 private:
  bool BankPending() const;
  // The first speaker without a mouth animator, or null.
  const std::string* MissingMouth() const;

  ArgDict sd;
  std::string filename;
  std::string acbname;
  std::vector<std::uint32_t> roleidlist;
  std::vector<std::string> rolenamelist;
  std::string voicestr;
  int m_waitedFrames = 0;
  bool m_gaveUpMouths = false;
  bool m_gaveUpBank = false;
};

}  // namespace avg
