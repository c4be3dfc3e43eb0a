#pragma once
// Logs the memory in use every frame, where a scene holds it.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

namespace avg {

class MemoryProfilerTools : public engine::Component {
 public:
  void Update() override;
  // "Memory:" and the bytes in use in whole megabytes (10^6), then ".MB".
  static std::string Line(std::uint64_t allocatedBytes, std::uint64_t heapBytes);
};

// A component without behaviour, a place for debug objects to hang on.
class DebugConsole : public engine::Component {};

// One event without arguments.
class MyDelegateCD {
 public:
  using LogcdDelegate = std::function<void()>;
  static LogcdDelegate& LogEvent() {
    static LogcdDelegate event;
    return event;
  }
  // Raises LogEvent when anyone subscribed.
  static void OnLogEvent() {
    if (LogEvent()) LogEvent()();
  }
};

}  // namespace avg
