// Calls across the binding allocate nothing on the C++ side: bound functions
// and methods read their arguments straight off the Lua stack.
#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/engine/lua/LuaFixture.h"

namespace {
std::atomic<long> g_allocations{0};
}  // namespace

// Counts every C++ heap allocation of the test binary (Lua itself uses realloc).
void* operator new(std::size_t size) {
  ++g_allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

class Meter {
 public:
  void Add(double v) { total_ += v; }
  double Total() const { return total_; }

 private:
  double total_ = 0;
};

using luatest::LuaTest;

TEST_F(LuaTest, CallsAcrossTheBindingDoNotAllocate) {
  Meter meter;
  lua.Function("Bench.Add", [](std::int64_t a, std::int64_t b) { return a + b; });
  lua.Function("Bench.Len", [](std::string_view s) { return s.size(); });
  lua.Class<Meter>("Meter").Method("Add", &Meter::Add).Property("Total", &Meter::Total);
  lua.Set("meter", &meter);
  Must(R"(
    function loop(n)
      local s = 0
      for i = 1, n do
        s = Bench.Add(s, Bench.Len('abc'))
        meter:Add(0.5)
      end
      return s + meter.Total
    end
  )");
  ASSERT_EQ(lua.Call<double>("loop", 10), 35.0);  // warm up

  const long before = g_allocations.load();
  auto r = lua.Call<double>("loop", 1000);
  const long allocations = g_allocations.load() - before;
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, 3000.0 + 505.0);
  EXPECT_EQ(allocations, 0);
}

}  // namespace
