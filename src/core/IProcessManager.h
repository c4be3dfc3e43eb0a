#pragma once
// The process flow as its holders see it: which process is current, the
// registered ones by type, and the change from one to another.
#include "src/core/IProcess.h"

namespace avg {

class IProcessManager {
 public:
  virtual ~IProcessManager() = default;
  // Changes to the first registered process of the type; unregistered types
  // and emptied slots are ignored.
  virtual void ChangeProcess(int processType) = 0;
  // Leaves the current process and enters `process` with the data the old
  // one returned. A null process, one that is not registered or the current
  // one does nothing.
  virtual void ChangeProcess(IProcess* process) = 0;
  // The first registered process of the type, or null.
  virtual IProcess* GetProcess(int processType) const = 0;
  virtual bool HasProgess(int processType) const = 0;
  // Registers a process; throws for a null process or a second one of a type.
  virtual void AddProcess(IProcess* process) = 0;
  // Enters the current process (the first registered) with no data.
  virtual void Run() = 0;
  // The process at the current position, or null.
  virtual IProcess* CurrentProcess() const = 0;
};

}  // namespace avg
