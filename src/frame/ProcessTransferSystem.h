#pragma once
// Every transfer into, within and out of a story.
namespace avg {

class ProcessTransferSystem {
 public:
};

}  // namespace avg
