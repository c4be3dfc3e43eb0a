#pragma once
// The routine of a fibre: a C++20 coroutine stepped by the fibre scheduler
// (CFiber), one step per pass. Each `co_yield` ends a step and names what
// the fibre waits for before its next one:
//
//   co_yield nullptr;                      // nothing: the next pass
//   co_yield engine::Seconds{1};           // an engine wait (also UnscaledSeconds,
//   co_yield engine::Until{...};           //   NextFrame, EndOfFrame, an engine
//   co_yield routineHandle;                //   routine or an AsyncOperation)
//   co_yield std::make_shared<MyWait>();   // a fibre wait object (CFiberBase)
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>
#include <variant>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Routine.h"

namespace avg {

class CFiberBase;

using FiberYield = std::variant<std::nullptr_t, engine::NextFrame, engine::EndOfFrame, engine::Seconds,
                                engine::UnscaledSeconds, engine::Until, engine::RoutineHandle,
                                std::shared_ptr<engine::AsyncOperation>, std::shared_ptr<CFiberBase>>;

class Fiber {
 public:
  struct promise_type {
    FiberYield current = nullptr;
    std::exception_ptr error;

    Fiber get_return_object() { return Fiber(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    std::suspend_always yield_value(FiberYield value) {
      current = std::move(value);
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Fiber() = default;
  Fiber(Fiber&& o) noexcept : handle_(std::exchange(o.handle_, nullptr)) {}
  Fiber& operator=(Fiber&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, nullptr);
    }
    return *this;
  }
  Fiber(const Fiber&) = delete;
  ~Fiber() {
    if (handle_) handle_.destroy();
  }

  // One step: true when the body yielded, false when it has ended (also on
  // every later call). An exception of the body is thrown from here, once;
  // the fibre has ended then.
  bool MoveNext() {
    if (!handle_ || handle_.done()) return false;
    handle_.promise().current = nullptr;
    handle_.resume();
    if (handle_.done()) {
      if (std::exception_ptr error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
      return false;
    }
    return true;
  }
  // What the last step yielded.
  FiberYield& Current() { return handle_.promise().current; }
  bool Done() const { return !handle_ || handle_.done(); }

 private:
  explicit Fiber(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

}  // namespace avg
