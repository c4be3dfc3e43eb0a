#pragma once
// One step of a preload queue: NonStart -> Do -> Running -> Complete -> End.
namespace avg {

enum class ENUM_PRELOAD_STATE { NonStart = 0, Running = 1, Complete = 2 };

class PreLoadInfoBase {
 public:
  virtual ~PreLoadInfoBase() = default;
  virtual void Do() {}
  virtual void Update() {}
  virtual void End() {}
  virtual ENUM_PRELOAD_STATE GetState() const { return state; }

 protected:
  ENUM_PRELOAD_STATE state = ENUM_PRELOAD_STATE::NonStart;
};

}  // namespace avg
