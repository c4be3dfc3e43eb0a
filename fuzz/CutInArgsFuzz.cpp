// libFuzzer entry: a cut-in record's text form, as saved records bring it
// back ("c_fix_a=role/cutin/fixture=36=-40=1=-1=c_fix=0=0=size:150"), and the
// placement tokens it carries. A text is either refused with a reason or read
// into a record whose own text reads back to the same record; the tokens
// give a finite placement, and the kept tokens set no offset; nothing may
// throw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "src/stage/cutins/CutInArgs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  const std::string_view text = avgfuzz::Text(data, size);

  const avg::CutInPlacement placed = avg::CutInPlacement::Read(text);
  if (!std::isfinite(placed.Scale) || !std::isfinite(placed.OffsetX) || !std::isfinite(placed.OffsetY)) std::abort();
  const avg::CutInPlacement kept = avg::CutInPlacement::Read(avg::CutInPlacement::WithoutOffsets(text));
  if (kept.OffsetX != 0 || kept.OffsetY != 0 || kept.Scale != placed.Scale) std::abort();

  std::string why;
  std::optional<avg::CutInArgs> args = avg::CutInArgs::Parse(text, &why);
  if (!args) {
    if (why.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  // What the record writes, it reads back to the same record.
  const std::string written = args->ToString();
  std::optional<avg::CutInArgs> again = avg::CutInArgs::Parse(written, &why);
  if (!again || !(*again == *args)) std::abort();
  if (again->ToString() != written) std::abort();
  return 0;
}
