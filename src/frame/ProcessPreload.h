#pragma once
// The start-up preload behind a loading form chosen at random; once the
// queue has run, the second start-up phase and then the opening movie.
#include <functional>
#include <string>

#include "src/frame/ProcessBase.h"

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

  // The loading forms are not part of the game yet; whoever provides them
  // connects these. pickPreloadForm answers the key of one of the loading
  // forms chosen at random; showPreloadView shows that form with the
  // progress (min, max, current).
  std::function<std::string()> pickPreloadForm;
  std::function<void(const std::string& form, int min, int max, int cur)> showPreloadView;

 private:
  std::string _uipreloadType;
};

}  // namespace avg
