#pragma once
// The one timer of the story's wait command. A wait that starts while another
// runs replaces it, and the earlier wait's handler is dropped.
#include <functional>

namespace avg {

class ScriptWaitSystem {
 public:
  // Starts a wait of `time` seconds (0 when a skip was asked for) and keeps `handle`.
  void StartWait(float time, std::function<void()> handle);
  // One timer step with the scaled frame time.
  void Update(float delayTime);
  // The next wait that starts lasts zero seconds.
  void SetIsSkip(bool skip) { m_isSkip = skip; }

 private:
  float tempTime = 0;
  float totalTime = 0;
  std::function<void()> waitCompleteHandle;
  bool m_isSkip = false;
};

}  // namespace avg
