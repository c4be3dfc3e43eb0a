#pragma once
// The transfer record: which story function to run and how to rebuild the
// stage before it. Every entry of ProcessTransferSystem makes one, sets it as
// the current process's data and changes to the transfer process, which
// receives it as its entry data.
#include <optional>
#include <string>
#include <vector>

namespace avg {

struct ProcessTransferInData {
  // The story script's file name with ".lua"; empty: the script already loaded.
  std::string TransferScriptName;
  // "function", or "table.function" for a function of a global table of the
  // script (a resumed save uses "branch.<function>").
  std::string TransferScriptFunc;
  // Saved stage commands, each "kind|argument text"; none when the entry
  // carries none.
  std::optional<std::vector<std::string>> PreLoadActionArgsList;
  // The talk sequence number of the line to resume at.
  int StartIndex = 0;
};

}  // namespace avg
