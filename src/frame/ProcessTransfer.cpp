/*
 * Identifies this process as Transfer; entry and disposal come from ProcessBase.
 */
#include "src/frame/ProcessTransfer.h"

#include "src/core/ENUM_PROCESSTYPE.h"

namespace avg {

int ProcessTransfer::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::Transfer); }

}  // namespace avg
