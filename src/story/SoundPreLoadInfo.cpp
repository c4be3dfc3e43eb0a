/*
 * Builds a bank step and derives its cue-sheet name.
 */
#include "src/story/SoundPreLoadInfo.h"

namespace avg {

// m_fileName copies m_acbName, not the moved-from parameter, so m_acbName must stay declared
// before it.
SoundPreLoadInfo::SoundPreLoadInfo(ENUM_SOUNDTYPE soundType, std::string acbName)
    : m_soundType(soundType), m_acbName(std::move(acbName)), m_fileName(m_acbName) {
  const std::string ext = ".acb";
  for (std::size_t at = m_fileName.find(ext); at != std::string::npos; at = m_fileName.find(ext, at))
    m_fileName.erase(at, ext.size());
}

}  // namespace avg
