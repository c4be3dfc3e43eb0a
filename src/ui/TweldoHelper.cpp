#include "src/ui/TweldoHelper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"

namespace avg {

namespace {

bool& Paused() {
  static bool paused = false;
  return paused;
}

// The pause flag is process-wide state: every run starts with it off.
const bool kResetRegistered = [] {
  engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { Paused() = false; });
  return true;
}();

}  // namespace

const char* TweldoHelper::TypeName(ETweenType eType) {
  switch (eType) {
    case ETweenType::ETT_None: return "ETT_None";
    case ETweenType::ETT_Color: return "ETT_Color";
    case ETweenType::ETT_Move: return "ETT_Move";
    case ETweenType::ETT_Scale: return "ETT_Scale";
    case ETweenType::ETT_Rotate: return "ETT_Rotate";
    case ETweenType::ETT_Text: return "ETT_Text";
    case ETweenType::ETT_FillAmount: return "ETT_FillAmount";
    case ETweenType::ETT_CustomProp_CameraZoom: return "ETT_CustomProp_CameraZoom";
  }
  return "ETT_None";
}

std::string TweldoHelper::GenId(const engine::GameObject* trans, ETweenType eType) {
  // The instance id is unique for the object's life and never reused while
  // a handle could still match, so two live objects never share an id.
  const unsigned long long hash = trans ? trans->InstanceId() : 0ull;
  return std::to_string(hash) + "-" + TypeName(eType);
}

engine::Sequence TweldoHelper::GetSequence(const engine::GameObject* trans, ETweenType eType) {
  engine::Sequence seq = engine::Tween::NewSequence();
  seq.SetId(GenId(trans, eType));
  return seq;
}

void TweldoHelper::KillTweener(const engine::GameObject* trans, ETweenType eType, bool bComplete) {
  engine::TweenManager::Kill(GenId(trans, eType), bComplete);
}

bool TweldoHelper::IsPaused() { return Paused(); }
void TweldoHelper::SetIsPaused(bool paused) { Paused() = paused; }

}  // namespace avg
