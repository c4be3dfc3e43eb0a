#include "src/core/debug/MemoryProfilerTools.h"

#include <malloc.h>

#include "src/core/Log.h"

namespace avg {

std::string MemoryProfilerTools::Line(std::uint64_t allocatedBytes, std::uint64_t heapBytes) {
  return "Memory:" + std::to_string(allocatedBytes / 1000000 + heapBytes / 1000000) + ".MB";
}

void MemoryProfilerTools::Update() {
  // The program has no separate managed heap: the allocator's bytes in use are all of it.
  Log::Plain::Info(Line(mallinfo2().uordblks, 0));
}

}  // namespace avg
