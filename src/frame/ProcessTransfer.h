#pragma once
// The transfer into a story: entered with the transfer record, which it
// hands on to the story process. Building the world from the record is the
// transfer's own work and not here yet.
#include "src/frame/ProcessBase.h"

namespace avg {

class ProcessTransfer : public ProcessBase {
 public:
  int ProcessType() const override;
};

}  // namespace avg
