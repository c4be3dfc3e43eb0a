#pragma once
// The end report of one batch member, as a value: the batch system and the
// generation the member started in. A callback that may outlive its command
// (a tween's end, a closed window) keeps the ticket instead of the command,
// so a late report stays safe and is ignored once its batch is over.
#include <cstdint>
#include <typeinfo>

namespace avg {

class BatchSystem;

struct BatchTicket {
  BatchSystem* batches = nullptr;
  std::uint32_t generation = 0;
  bool stamped = false;                    // false: counted without a generation check
  const std::type_info* reporter = nullptr;  // for the log line

  // Counts the member's end once for the batch it was issued in (see BatchSystem).
  void Report() const;
};

}  // namespace avg
