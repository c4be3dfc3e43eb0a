#pragma once
// The start-up preload behind a loading form chosen at random; once the
// queue has run, the second start-up phase and then the opening movie.
#include <functional>
#include <optional>
#include <string>

#include "src/frame/processes/ProcessBase.h"
#include "src/ui/BaseUIForm.h"

namespace avg {

class ProcessPreload : public ProcessBase {
 public:
  bool IsAutoDestroy() const override { return true; }
  int ProcessType() const override;
  // Picks the loading form and starts the start-up preload queue with this
  // process's progress and close handlers.
  void OnEnter(std::any userData) override;

  // Each progress report: shows the chosen loading form with the progress.
  void RefreshPreLoadView(int min, int max, int cur);
  // Once, when the queue has run: GameEntry::InitData, force-unloads the
  // loading form, changes to PlayOPMovie.
  void ClosePreLoadView();

  const std::string& PreloadUIType() const { return _uipreloadType; }

 private:
  std::string _uipreloadType;
  std::optional<FormClass> m_preloadForm;
};

}  // namespace avg
