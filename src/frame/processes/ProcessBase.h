#pragma once
// Base of the process components: a process is enabled only while it is
// current, keeps the data it was entered with and hands it on when it is
// left. Its per-frame work comes only through OnUpdate from the manager.
#include <any>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "src/core/IProcess.h"

namespace avg {

class GameGlobalData;

class ProcessBase : public engine::Component, public IProcess {
 public:
  // Calls Init.
  void Awake() override;
  // Takes the process off the manager's list, so no slot points at it.
  void OnDestroy() override;

  const std::any& UserData() const override { return m_userData; }
  void SetUserData(std::any userData) { m_userData = std::move(userData); }

  // Disables the component.
  virtual void Init();
  bool IsAutoDestroy() const override { return false; }
  int ProcessType() const override = 0;
  // Disables the component, clears the data, stops its routines, destroys it
  // when it is auto-destroy; returns the data it was entered with.
  std::any OnDispose() override;
  // Stores the data and enables the component.
  void OnEnter(std::any userData) override;
  void OnUpdate(float, float) override {}

 protected:
  // Watches the load of the form `key` while this process is current:
  // `onFailed` runs when the form's template cannot load (the form queue has
  // already taken the form out). One watch at a time; it ends with OnDispose.
  void WatchFormLoad(std::string key, std::function<void()> onFailed);
  void StopWatchingFormLoad();
  // Changes the current process through the running process manager.
  static void ChangeTo(int processType);
  // The run-time globals of the game data, or null while there are none.
  static GameGlobalData* Globals();

 private:
  std::any m_userData;
  int m_formWatch = 0;
};

}  // namespace avg
