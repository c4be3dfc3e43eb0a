/*
 * Do starts the file read, Update is polled through two waits, first for the bytes and then for
 * the cue sheet made from them, and End hands the sheet's bank to the completion handler.
 */
#include "src/sound/SoundPreLoadInfo.h"

#include "engine/audio/AudioSystem.h"
#include "engine/platform/Paths.h"

namespace avg {

SoundPreLoadInfo::SoundPreLoadInfo(ENUM_SOUNDTYPE soundType, std::string acbName, CompleteHandler completeHandle)
    : m_soundType(soundType),
      m_acbName(std::move(acbName)),
      m_fileName(m_acbName),
      m_completeHandle(std::move(completeHandle)) {
  const std::string ext = ".acb";
  // The search resumes at the erase position because the rest of the name has moved there:
  // "a.acb.acb" becomes "a.acb", then "a".
  for (std::size_t at = m_fileName.find(ext); at != std::string::npos; at = m_fileName.find(ext, at))
    m_fileName.erase(at, ext.size());
}

void SoundPreLoadInfo::Do() {
  m_request = engine::FileRequest::Start(engine::Paths::PackedDataPath() + "/" + m_acbName);
  state = ENUM_PRELOAD_STATE::Running;
}

void SoundPreLoadInfo::Update() {
  if (m_request && m_request->IsDone()) {
    // A failed read registers no bytes; the sheet then fails to load (logged
    // by the audio system) and the step still completes.
    if (engine::AudioSystem* audio = engine::AudioSystem::Current())
      m_cueSheet = audio->AddCueSheet(m_fileName, m_request->TakeBytes());
    else
      state = ENUM_PRELOAD_STATE::Complete;
    // Dropping the request lets later calls get past the read branch and wait on the sheet.
    m_request.reset();
    return;
  }
  if (m_cueSheet && !m_cueSheet->IsLoading()) state = ENUM_PRELOAD_STATE::Complete;
}

void SoundPreLoadInfo::End() {
  // Without an audio system there is no sheet, so the handler is not called.
  if (m_cueSheet && m_completeHandle) m_completeHandle(m_cueSheet->Bank());
}

}  // namespace avg
