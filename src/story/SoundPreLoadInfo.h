#pragma once
// A preload step for one sound bank; the cue-sheet name is the bank file
// name with every ".acb" removed.
#include <string>

#include "src/assets/PreLoadInfoBase.h"
#include "src/story/ENUM_SOUNDTYPE.h"

namespace avg {

class SoundPreLoadInfo : public PreLoadInfoBase {
 public:
  SoundPreLoadInfo(ENUM_SOUNDTYPE soundType, std::string acbName);

  ENUM_SOUNDTYPE SoundType() const { return m_soundType; }
  const std::string& AcbName() const { return m_acbName; }
  const std::string& FileName() const { return m_fileName; }

 private:
  ENUM_SOUNDTYPE m_soundType;
  std::string m_acbName;
  std::string m_fileName;
};

}  // namespace avg
