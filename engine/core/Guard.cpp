/*
 * Formats where an exception was caught and its message into one log line.
 */
#include "engine/core/Guard.h"

#include "engine/core/Format.h"

namespace engine {

void ReportGuardedException(std::string_view where, const char* what) {
  Log::Exception(Format("Exception in {0}: {1}", where, what));
}

}  // namespace engine
