#pragma once
// Shared set-up of the fuzz targets: a quiet log (bad input is expected on
// every run, so only errors reach the console, and scripts/fuzz closes even
// that) and, for readers that build scene objects, one runtime for the
// process.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace avgfuzz {

inline void QuietLog() {
  static const bool once = [] {
    engine::Log::SetConsoleLevel(engine::LogLevel::Error);
    return true;
  }();
  (void)once;
}

// The runtime stays for the whole process: building one per input would
// cost more than the input itself. It is never destroyed, so nothing it
// owns is reported as leaked; what an input builds must still be freed.
inline engine::Runtime& SharedRuntime() {
  static engine::Runtime* runtime = new engine::Runtime();
  return *runtime;
}

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> Bytes(const std::uint8_t* data, std::size_t size) { return {data, size}; }

}  // namespace avgfuzz
