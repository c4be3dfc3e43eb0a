#include "src/story/talk/TypeTextComponent.h"

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/Log.h"
#include "src/story/runner/AVGSpeedModeSystem.h"

namespace avg {

void TypeTextComponent::Init() {
  if (label.Get()) return;
  if (engine::GameObject* owner = OwnerPtr()) label = owner->GetComponent<engine::Text>();
}

void TypeTextComponent::Update() { Step(engine::Time::DeltaTime()); }

float TypeTextComponent::SetText(const std::string& text) {
  if (m_typing.IsPlaying()) return 0;
  const AVGSpeedModeSystem* modes = CurrentSpeedModeSystem();
  const float duration = modes ? modes->GetCurSpeedValue() : 0;
  // The completion runs for a text shown at once too, so a form waiting on
  // it is never left waiting.
  if (!m_typing.Start(label.Get(), text, duration, [this] {
        if (_onCompleteCallback) _onCompleteCallback();
      })) {
    if (_onCompleteCallback) _onCompleteCallback();
    return 0;
  }
  return duration;
}

void UITextBase::OnMaskClick() {
  if (!isPlayComplete) {
    if (TypeWriter* typist = TypeWriter::Instance()) typist->SkipTypeText();
    else Log::Warning("[UITextBase] No typist is live: the text is taken as complete");
    // Without a typist the click would do nothing for ever: the next one
    // completes.
    if (!TypeWriter::Instance()) isPlayComplete = true;
    return;
  }
  isPlayComplete = false;
  if (CompleteHanlder) CompleteHanlder();
}

}  // namespace avg
