/*
 * Supplies the launch process's type; the base class does the rest.
 */
#include "src/frame/processes/ProcessLaunch.h"

#include "src/core/ENUM_PROCESSTYPE.h"

namespace avg {

int ProcessLaunch::ProcessType() const { return static_cast<int>(ENUM_PROCESSTYPE::Launch); }

}  // namespace avg
