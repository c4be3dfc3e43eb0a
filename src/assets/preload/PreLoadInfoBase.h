#pragma once
// One step of a preload queue: NonStart -> Do -> Running -> (load reports
// back) -> Complete -> End, the last called by the sequential queue only.
#include <memory>

namespace avg {

enum class ENUM_PRELOAD_STATE { NonStart = 0, Running = 1, Complete = 2 };

class PreLoadInfoBase {
 public:
  PreLoadInfoBase() = default;
  PreLoadInfoBase(const PreLoadInfoBase&) = delete;
  PreLoadInfoBase& operator=(const PreLoadInfoBase&) = delete;
  virtual ~PreLoadInfoBase() { *m_alive = false; }

  virtual void Do() {}
  virtual void Update() {}
  virtual void End() {}
  virtual ENUM_PRELOAD_STATE GetState() const { return state; }

 protected:
  ENUM_PRELOAD_STATE state = ENUM_PRELOAD_STATE::NonStart;
  // Load callbacks hold it: a step dropped before its load reports back is
  // left alone.
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace avg
