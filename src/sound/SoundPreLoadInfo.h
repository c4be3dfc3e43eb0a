#pragma once
// A preload step for one sound bank: reads the bank file from the packed
// data folder and registers it with the audio system as a cue sheet named
// like the file without ".acb". The step completes once the sheet has
// loaded or failed; without an audio system it completes after the read.
#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioBank.h"
#include "engine/audio/CueSheet.h"
#include "engine/platform/FileRequest.h"
#include "src/assets/tables/ENUM_SOUNDTYPE.h"
#include "src/assets/preload/PreLoadInfoBase.h"

namespace avg {

class SoundPreLoadInfo : public PreLoadInfoBase {
 public:
  using CompleteHandler = std::function<void(const std::shared_ptr<engine::AudioBank>& bank)>;

  SoundPreLoadInfo(ENUM_SOUNDTYPE soundType, std::string acbName, CompleteHandler completeHandle = nullptr);

  void Do() override;
  void Update() override;
  void End() override;

  ENUM_SOUNDTYPE SoundType() const { return m_soundType; }
  const std::string& AcbName() const { return m_acbName; }
  const std::string& FileName() const { return m_fileName; }

 private:
  ENUM_SOUNDTYPE m_soundType;
  std::string m_acbName;
  std::string m_fileName;
  std::shared_ptr<engine::CueSheet> m_cueSheet;
  CompleteHandler m_completeHandle;
  std::shared_ptr<engine::FileRequest> m_request;
};

}  // namespace avg
