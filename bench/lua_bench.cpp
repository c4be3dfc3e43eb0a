// Calls across the Lua binding: a script calling a bound C++ function and a
// bound method a million times, and native code calling a kept Lua function.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/BenchSupport.h"
#include "engine/lua/LuaState.h"

namespace {

// Both the loop count handed to the scripts and the figure the checks expect, so the two stay in
// step; the labels spell the number out and must be changed with it.
constexpr std::int64_t kCalls = 1'000'000;

std::int64_t Add(std::int64_t a, std::int64_t b) { return a + b; }

// Keeps a running total on the native side, so the calls that really arrived can be counted after
// the timing.
class Accumulator {
 public:
  void Bump(int by) { total_ += by; }
  std::int64_t Total() const { return total_; }

 private:
  std::int64_t total_ = 0;
};

void LuaCallsBoundFunction(benchmark::State& state) {
  engine::LuaState lua;
  lua.Function("Bench.Add", &Add);
  // The bound function is fetched into a local once, which keeps the table lookups out of the
  // loop. Adding 1 from 0 makes the result equal n.
  lua.Run(R"(
    function loop(n)
      local add, s = Bench.Add, 0
      for i = 1, n do s = add(s, 1) end
      return s
    end
  )", "bench");
  for (auto _ : state) {
    auto s = lua.Call<std::int64_t>("loop", kCalls);
    benchmark::DoNotOptimize(s);
    if (!s || *s != kCalls) {
      benchsupport::Fail(state, "the loop failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kCalls);
  state.SetLabel("1,000,000 calls per iteration");
}
BENCHMARK(LuaCallsBoundFunction)->Unit(benchmark::kMillisecond);

void LuaCallsBoundMethod(benchmark::State& state) {
  engine::LuaState lua;
  lua.Class<Accumulator>("Accumulator").Method("Bump", &Accumulator::Bump);
  Accumulator acc;
  lua.Set("acc", &acc);
  lua.Run(R"(
    function loop(n)
      local a = acc
      for i = 1, n do a:Bump(1) end
    end
  )", "bench");
  for (auto _ : state) {
    lua.Call("loop", kCalls);
  }
  benchmark::DoNotOptimize(acc.Total());
  // The total is not reset between iterations: three of them must leave 3,000,000.
  benchsupport::Check(state, acc.Total() == static_cast<std::int64_t>(state.iterations()) * kCalls,
                      "the method was called " + std::to_string(acc.Total()) + " times");
  state.SetItemsProcessed(state.iterations() * kCalls);
  state.SetLabel("1,000,000 calls per iteration");
}
BENCHMARK(LuaCallsBoundMethod)->Unit(benchmark::kMillisecond);

void NativeCallsKeptLuaFunction(benchmark::State& state) {
  engine::LuaState lua;
  lua.Run("function twice(x) return x * 2 end", "bench");
  // Looked up once, before the timing, so an iteration pays for the call alone. The script has to
  // run first to define the global.
  auto fn = *lua.Get<engine::LuaFunction>("twice");
  int i = 0;
  for (auto _ : state) {
    // The mask keeps x within 0 to 1023 (i = 1024 gives 0), so the argument varies while the
    // doubled value stays at most 2046.
    const int x = ++i & 1023;
    auto r = fn.Call<int>(x);
    benchmark::DoNotOptimize(r);
    if (!r || *r != 2 * x) {
      benchsupport::Fail(state, "the call gave no answer or a wrong one");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NativeCallsKeptLuaFunction);

// Hands over the dotted path on each call, so finding the function is part of the time, unlike
// with the kept one.
void NativeCallsFunctionByPath(benchmark::State& state) {
  engine::LuaState lua;
  lua.Run("branch = { step = function(x) return x + 1 end }", "bench");
  int i = 0;
  for (auto _ : state) {
    const int x = ++i & 1023;
    auto r = lua.Call<int>("branch.step", x);
    benchmark::DoNotOptimize(r);
    if (!r || *r != x + 1) {
      benchsupport::Fail(state, "the call gave no answer or a wrong one");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(NativeCallsFunctionByPath);

}  // namespace

AVG_BENCH_MAIN();
