#include "src/stage/effects/EffectWait.h"

#include "src/core/GameRegistry.h"
#include "src/story/runner/ScriptWaitSystem.h"

namespace avg {

std::shared_ptr<EffectWait> EffectWait::Start(BatchTicket ticket, bool cutNextWait) {
  auto wait = std::make_shared<EffectWait>();
  wait->m_ticket = ticket;
  if (AVGSpeedModeSystem* speed = GameRegistry::Get<AVGSpeedModeSystem>()) {
    std::weak_ptr<EffectWait> weak = wait;
    wait->m_speed = speed;
    wait->m_subscribed = true;
    wait->m_id = speed->AddResumeSpeedModelEvent([weak, cutNextWait] {
      // Complete takes this handler off the list, which destroys this
      // lambda: nothing of it is read after that.
      const bool cut = cutNextWait;
      std::shared_ptr<EffectWait> self = weak.lock();
      if (!self || self->m_reported) return;
      self->Complete();
      if (cut)
        if (ScriptWaitSystem* timer = GameRegistry::Get<ScriptWaitSystem>()) timer->SetIsSkip(true);
    });
  }
  return wait;
}

EffectWait::~EffectWait() { Unsubscribe(); }

void EffectWait::Unsubscribe() {
  if (!m_subscribed) return;
  m_subscribed = false;
  // Only the list the handler went into; a rebuilt system has a new one.
  if (GameRegistry::Get<AVGSpeedModeSystem>() == m_speed && m_speed) m_speed->RemoveResumeSpeedModelEvent(m_id);
}

void EffectWait::Complete() {
  if (m_reported) return;
  m_reported = true;
  Unsubscribe();
  m_ticket.Report();
}

}  // namespace avg
