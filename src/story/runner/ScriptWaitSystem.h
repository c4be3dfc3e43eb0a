#pragma once
// The one timer of the story's wait command, stepped by the system manager
// with the scaled frame time before the story module steps the task list.
// A wait that starts while another runs replaces it, and the earlier wait's
// handler is dropped.
//
// A wait may name its owner (the waiting command's life): once the owner is
// gone (its task list was torn down by a load, a back-log jump, a chapter
// start or the return to the title) the wait is dropped unfired at the next
// step, so a torn-down story's wait never runs into the next one.
#include <functional>
#include <memory>

namespace avg {

class ScriptWaitSystem {
 public:
  // Starts a wait of `time` seconds and keeps `handle`. A wait asked for
  // with IsSkip set lasts zero seconds (and clears IsSkip). A negative or
  // non-finite time counts as 0: such a wait would otherwise never end.
  void StartWait(float time, std::function<void()> handle);
  void StartWait(float time, std::function<void()> handle, std::weak_ptr<const void> owner);
  // One timer step: the handler runs in the first step in which the times
  // summed since the start reach the wait's length.
  void Update(float delayTime);
  // Drops the running wait and its handler without running it.
  void ClearWait();

  // The next wait that starts lasts zero seconds.
  void SetIsSkip(bool skip) { m_isSkip = skip; }
  bool IsSkip() const { return m_isSkip; }
  // A handler is waiting to run.
  bool IsWaiting() const { return static_cast<bool>(waitCompleteHandle); }
  float TimeLeft() const { return tempTime; }
  float TotalTime() const { return totalTime; }

 private:
  float tempTime = 0;
  float totalTime = 0;
  std::function<void()> waitCompleteHandle;
  std::weak_ptr<const void> m_owner;
  bool m_hasOwner = false;
  bool m_isSkip = false;
};

}  // namespace avg
