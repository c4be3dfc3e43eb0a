#pragma once
// The title: shows the title form (or brings back the frozen title forms),
// starts title music 1 and initialises the SDK again.
#include <functional>

#include "src/frame/processes/ProcessBase.h"

namespace avg {

class ProcessHomeWorld : public ProcessBase {
 public:
  // The title music's sound-table id.
  static constexpr int kTitleBGM = 1;

  int ProcessType() const override;
  void OnEnter(std::any userData) override;
  // Clears the opened-form history unless the interface is frozen, then hands
  // on the data (the transfer record, when a transfer set one).
  std::any OnDispose() override;
};

}  // namespace avg
