#pragma once
// A small state machine over an enumeration: one handler object per state
// value, a change asked for with SetState and carried out at the next
// Update (exit of the state left, enter of the new one), then the current
// state's breathe step. It starts in its first state without entering it.
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "src/core/Debuger.h"

namespace avg {

template <typename T>
class CState {
 public:
  explicit CState(T toState) : ToState(toState) {}
  virtual ~CState() = default;
  virtual void OnInit() = 0;
  virtual void OnEnter() = 0;
  virtual void OnExit() = 0;
  virtual void OnBreathe() = 0;

  T ToState;
};

template <typename OBJ, typename STATE>
class CStateMachine {
 public:
  // `stateCount` is the number of values of STATE. Asserts (logs and
  // throws AssertFailed) unless there is one handler per value and `obj`.
  CStateMachine(OBJ* obj, STATE initState, std::vector<std::shared_ptr<CState<STATE>>> stateMap,
                std::size_t stateCount)
      : Object_(obj), CurState(initState), LastState(initState) {
    Debuger::Assert(stateMap.size() == stateCount, "CStateMachine: {0} handlers for {1} states", stateMap.size(),
                    stateCount);
    Debuger::Assert(obj != nullptr, "CStateMachine: no owner");
    for (auto& handler : stateMap) {
      if (!handler) continue;
      StatesHandlers[handler->ToState] = handler;
      handler->OnInit();
    }
  }

  void SetState(STATE state) {
    LastState = CurState;
    CurState = state;
    stateChangedFlag = true;
  }

  // A state whose handler is missing (a value lost to a duplicate) is
  // skipped.
  void Update() {
    if (stateChangedFlag) {
      if (auto* last = Handler(LastState)) last->OnExit();
      if (auto* cur = Handler(CurState)) cur->OnEnter();
      stateChangedFlag = false;
    }
    if (auto* cur = Handler(CurState)) cur->OnBreathe();
  }

  OBJ* Object_;
  STATE CurState;
  STATE LastState;
  bool stateChangedFlag = false;
  std::map<STATE, std::shared_ptr<CState<STATE>>> StatesHandlers;

 private:
  CState<STATE>* Handler(STATE s) {
    auto it = StatesHandlers.find(s);
    return it == StatesHandlers.end() ? nullptr : it->second.get();
  }
};

}  // namespace avg
