/*
 * Keeps the id counter and the object map behind the pool, and resets both when a run ends.
 */
#include "src/ui/CObjectPool.h"

#include "engine/core/Runtime.h"

namespace avg {

namespace {
int g_nextId = 100;
[[maybe_unused]] const bool g_resetAtEnd = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) { CObjectPool::Reset(); });
}  // namespace

std::unordered_map<int, std::shared_ptr<void>>& CObjectPool::Objects() {
  static std::unordered_map<int, std::shared_ptr<void>> objects;
  return objects;
}

int CObjectPool::GetObjectId() { return g_nextId++; }

// Map and counter restart together; otherwise reused ids could meet old entries.
void CObjectPool::Reset() {
  Objects().clear();
  g_nextId = 100;
}

}  // namespace avg
