/*
 * Logs a failed assertion with the given source location, then throws the same text.
 */
#include "src/core/Debuger.h"

namespace avg {

void Debuger::Fail(std::string_view message, std::source_location where) {
  std::string text = "Assert Failed! " + std::string(message);
  Log::LogErrorWithStack(text, where);
  throw AssertFailed(text);
}

}  // namespace avg
