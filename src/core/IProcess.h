#pragma once
// One step of the game's top-level flow (logo, preload, title, story ...).
#include <any>

namespace avg {

class IProcess {
 public:
  virtual ~IProcess() = default;
  virtual void OnEnter(std::any userData) = 0;
  // The data handed to the next process.
  virtual std::any OnDispose() = 0;
  virtual void OnUpdate(float delayTime, float realDelayTime) = 0;
  virtual bool IsAutoDestroy() const = 0;
  virtual int ProcessType() const = 0;
  virtual const std::any& UserData() const = 0;
};

}  // namespace avg
