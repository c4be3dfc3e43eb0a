// libFuzzer entry: a background record's text form, as saved records bring
// it back ("bg01+image/bg/bg01+0+-12.5+...+Bg"). A text is either refused
// with a reason or read into a record whose own text reads back to the same
// record; nothing may throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "src/stage/pictures/BGActionArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string_view text = avgfuzz::Text(data, size);
  std::string why;
  std::optional<avg::BGActionArgs> args = avg::BGActionArgs::Parse(text, &why);
  if (!args) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  // What the record writes, it reads back to the same record.
  const std::string written = args->ToString();
  std::optional<avg::BGActionArgs> again = avg::BGActionArgs::Parse(written, &why);
  if (!again || !(*again == *args)) std::abort();
  if (again->ToString() != written) std::abort();
  return 0;
}
