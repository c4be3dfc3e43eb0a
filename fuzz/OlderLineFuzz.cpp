// libFuzzer entry: one saved command line of the older driver's text saves
// ("TweenAction::name:X x:10\nt:0"). A line is either refused (no "::" or no
// type) or read into a command text that writes back to a line reading to
// the same command; nothing may throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "src/story/older/ActionStr.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string_view text = avgfuzz::Text(data, size);
  const auto act = avg::ActionStr::FromLine(text);
  if (!act) return 0;
  if (act->type.empty()) std::abort();
  const std::string line = act->ToString();
  if (line.find('\n') != std::string::npos) std::abort();  // one line, always
  const auto again = avg::ActionStr::FromLine(line);
  if (!again || !(*again == *act)) std::abort();
  return 0;
}
