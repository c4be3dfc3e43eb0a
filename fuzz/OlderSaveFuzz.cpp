// libFuzzer entry: a whole text save of the older driver (a slot file, the
// quick save or a back-log record's save text). A text is refused with a
// reason, or read into a header, a trace line and commands that write back
// to a text reading the same; nothing may throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "FuzzSupport.h"
#include "src/story/older/LoadAndSave.h"

namespace {

bool Known(std::string_view name) { return name == "MixAction" || name == "DisplayWordAction" || name == "TweenAction"; }
bool Script(std::string_view file) { return file != "ghost"; }

std::string Write(const avg::SaveText& s) {
  std::string text;
  for (const auto& [k, v] : s.header.dict) text += k + " = " + v + "\n";
  text += "\n" + s.traces + "\n";
  for (const avg::ActionStr& a : s.actions) text += a.ToString() + "\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string_view text = avgfuzz::Text(data, size);
  avg::SaveText read;
  std::string error;
  if (!avg::LoadAndSave::ReadSaveText(text, 1, read, error, Known, Script)) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (read.traces.empty() || read.traces.find('\n') != std::string::npos) std::abort();
  for (const avg::ActionStr& a : read.actions)
    if (!Known(a.type)) std::abort();
  avg::SaveText again;
  if (!avg::LoadAndSave::ReadSaveText(Write(read), 1, again, error, Known, Script)) std::abort();
  if (again.header.dict != read.header.dict || again.traces != read.traces || again.actions != read.actions) std::abort();
  return 0;
}
