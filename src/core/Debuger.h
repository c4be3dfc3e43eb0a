#pragma once
// The framework's assertions: a failed one logs "Assert Failed! " and the
// message as an error and throws, ending the current operation (the engine
// catches it around the hook, routine step or callback that was running).
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>

#include "src/core/Log.h"

namespace avg {

class AssertFailed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Debuger {
 public:
  static void Assert(bool result, std::source_location where = std::source_location::current()) {
    if (!result) Fail("", where);
  }
  template <typename T>
  static void Assert(const T* obj, std::source_location where = std::source_location::current()) {
    if (!obj) Fail("", where);
  }
  template <typename... Args>
  static void Assert(bool result, LogText msg, Args&&... args) {
    if (!result) Fail(engine::FormatArgs(msg.text, {engine::FormatArg(std::forward<Args>(args))...}), msg.where);
  }

 private:
  [[noreturn]] static void Fail(std::string_view message, std::source_location where);
};

}  // namespace avg
