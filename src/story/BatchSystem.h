#pragma once
// Batches of story commands.
namespace avg {

class BatchSystem {
 public:
};

}  // namespace avg
