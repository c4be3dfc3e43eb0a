#pragma once
// Runs one hook, step, callback or handler; an exception ends only that call.
#include <exception>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace engine {

void ReportGuardedException(std::string_view where, const char* what);

template <typename F>
bool Guarded(std::string_view where, F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::exception& e) {
    ReportGuardedException(where, e.what());
  } catch (...) {
    ReportGuardedException(where, "unknown exception");
  }
  return false;
}

}  // namespace engine
