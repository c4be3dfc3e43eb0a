#pragma once
// A process that loads a list of scenes one after another before it goes on:
// the first replaces the current scenes, later ones are added to them; an
// empty name or the active scene's name counts as loaded at once. Neither
// it nor its world-building subclass is registered with the process manager.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "src/frame/processes/ProcessBase.h"

namespace avg {

class ProcessLoadScene : public ProcessBase {
 public:
  void OnEnter(std::any userData) override;

  std::vector<std::string> m_loadScenes;
  int m_loadingProcess = 0;  // the index of the scene being loaded

 protected:
  virtual void OnLoadScenesComplete() = 0;

 private:
  engine::Routine LoadScenes();
};

// Builds its world once its scenes are loaded (or its preload started or
// finished): OnPreloadFinished, OnBuildWorld, then BuildWorldFinished.
class ProcessBaseWorld : public ProcessLoadScene {
 public:
  void PreloadStart() { Build(); }
  void PreloadFinished() { Build(); }
  void BuildWorld() { OnBuildWorld(); }

 protected:
  void OnLoadScenesComplete() override { Build(); }
  virtual void OnPreloadFinished() {}
  virtual void OnBuildWorld() = 0;
  virtual void BuildWorldFinished() {}

 private:
  void Build() {
    OnPreloadFinished();
    OnBuildWorld();
    BuildWorldFinished();
  }
};

// A record of the story world's process; it carries nothing.
struct ProcessGameWorldData {};

// Scene components of the title and story transfers with empty hooks.
class ProcessTransferHome : public engine::Component {
 public:
  void Start() override {}
  void Update() override {}
};
class ProcessTransferDungeonByData : public engine::Component {
 public:
  void Start() override {}
  void Update() override {}
};

}  // namespace avg
