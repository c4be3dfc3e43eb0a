// libFuzzer entry: a character state record's text form, as saved stage
// records bring it back (25 fields joined by "=", the first two blank-
// separated strip texts). A text is either refused with a reason or read
// into a record whose text, read and written again, settles at once; nothing
// may throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "src/stage/characters/RoleEmoArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string_view text = avgfuzz::Text(data, size);
  std::string why;
  std::optional<avg::RoleEmoArgs> args = avg::RoleEmoArgs::Parse(text, &why);
  if (!args) {
    if (why.empty()) std::abort();  // a refusal always says why
    avg::RoleEmoArgs kept;
    kept.RoleName = "kept";
    // Refused whole (an empty text is no change, and no refusal).
    if (kept.StrToParam(text) != text.empty() || kept.RoleName != "kept") std::abort();
    return 0;
  }
  // Numbers keep 7 digits and colours whole bytes, so the first text written
  // may differ from the input; written again it must not change.
  const std::string first = args->ToString();
  std::optional<avg::RoleEmoArgs> again = avg::RoleEmoArgs::Parse(first, &why);
  if (!again) std::abort();
  const std::string second = again->ToString();
  std::optional<avg::RoleEmoArgs> third = avg::RoleEmoArgs::Parse(second, &why);
  if (!third || third->ToString() != second) std::abort();
  if (avg::RoleEmoArgs::CountFields(first) != avg::RoleEmoArgs::FieldCount) std::abort();
  return 0;
}
