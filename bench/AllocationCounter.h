#pragma once
// Counts every global operator new of the program, for benchmarks that report
// allocations per frame. Include it in one source file of a benchmark
// program only: it replaces the global allocation functions.
#include <atomic>
#include <cstdlib>
#include <new>

namespace benchsupport {
inline std::atomic<long> g_allocations{0};
}

// Kept out of line: inlined into their callers, GCC pairs the malloc and the
// free across them and warns of a mismatched new and delete.
[[gnu::noinline]] void* operator new(std::size_t size) {
  benchsupport::g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
