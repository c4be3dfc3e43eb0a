#pragma once
// How an effect command waits in the skip modes: its batch member ends when
// the effect has finished or when the player returns to Normal, whichever
// comes first, and exactly once. The state is shared with the callbacks,
// which may outlive the command; the report goes to the batch the command
// started in (BatchTicket), so a late one cannot end a later batch.
#include <memory>

#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/BatchTicket.h"

namespace avg {

class EffectWait {
 public:
  // Subscribes to the return to Normal; `cutNextWait`: that return also
  // ends the next timed script wait at once.
  static std::shared_ptr<EffectWait> Start(BatchTicket ticket, bool cutNextWait);
  ~EffectWait();

  // Reports once and unsubscribes; later calls do nothing.
  void Complete();
  bool Reported() const { return m_reported; }

 private:
  void Unsubscribe();

  BatchTicket m_ticket;
  bool m_reported = false;
  bool m_subscribed = false;
  AVGSpeedModeSystem* m_speed = nullptr;
  AVGSpeedModeSystem::HandlerId m_id{};
};

}  // namespace avg
