#pragma once
// Routines: C++20 coroutines that resume across frames, hosted by a component.
//
//   engine::Routine Blink(MyComp* self) {
//     co_await engine::Seconds{0.5f};      // scaled time
//     co_await engine::NextFrame{};
//     co_await engine::Until{[&] { return ready; }};
//     co_await someAsyncOperation;          // std::shared_ptr<AsyncOperation>
//     co_await otherRoutineHandle;          // another started routine
//   }
//   handle = comp->StartRoutine(Blink(comp));  // first step runs here
//
// A routine ends when its body returns, when it is stopped, or when its host
// component is destroyed or its object deactivated. An exception inside a
// step is logged and ends the routine.
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>

#include "engine/core/AsyncOperation.h"

namespace engine {

class Component;

struct NextFrame {};
struct EndOfFrame {};
struct Seconds {
  float seconds;
};
struct UnscaledSeconds {
  float seconds;
};
struct Until {
  std::function<bool()> condition;
};

class RoutineHandle;

namespace detail {

enum class WaitKind { None, NextFrame, EndOfFrame, Scaled, Unscaled, Until, Routine, Async };

struct RoutineState {
  std::coroutine_handle<> handle;
  Component* host = nullptr;
  WaitKind wait = WaitKind::None;
  double remaining = 0;
  std::function<bool()> condition;
  std::weak_ptr<RoutineState> other;
  std::shared_ptr<AsyncOperation> operation;
  unsigned long long waitFrame = 0;  // frame in which the current wait began
  bool running = false;
  bool done = false;
  bool killed = false;
  ~RoutineState();
  void Kill();    // ends the routine now, or right after its current step
  void Finish();  // frees the frame and releases the host's count
};

}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::RoutineState* state = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    struct Awaiter {
      Awaiter(detail::RoutineState* s, detail::WaitKind k, double sec = 0) : state(s), kind(k), seconds(sec) {}
      detail::RoutineState* state;
      detail::WaitKind kind;
      double seconds = 0;
      std::function<bool()> condition;
      std::weak_ptr<detail::RoutineState> other;
      std::shared_ptr<AsyncOperation> operation;
      bool ready = false;
      bool await_ready() const noexcept { return ready; }
      void await_suspend(std::coroutine_handle<>) noexcept;
      void await_resume() const noexcept {}
    };

    Awaiter await_transform(NextFrame) { return {state, detail::WaitKind::NextFrame}; }
    Awaiter await_transform(EndOfFrame) { return {state, detail::WaitKind::EndOfFrame}; }
    Awaiter await_transform(Seconds s) { return {state, detail::WaitKind::Scaled, s.seconds}; }
    Awaiter await_transform(UnscaledSeconds s) { return {state, detail::WaitKind::Unscaled, s.seconds}; }
    Awaiter await_transform(Until u);
    Awaiter await_transform(const RoutineHandle& other);
    template <typename Op>
      requires std::is_base_of_v<AsyncOperation, Op>
    Awaiter await_transform(const std::shared_ptr<Op>& op) {
      return AwaitOperation(op);
    }
    Awaiter AwaitOperation(std::shared_ptr<AsyncOperation> op);
  };

  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  // Gives up the coroutine to the scheduler.
  std::coroutine_handle<promise_type> Release() {
    auto h = handle_;
    handle_ = nullptr;
    return h;
  }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  std::coroutine_handle<promise_type> handle_;
};

// A started routine, held weakly: it reads as not running once the routine ends.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  bool Running() const {
    auto s = state_.lock();
    return s && !s->done;
  }
  void Stop() const {
    if (auto s = state_.lock()) s->Kill();
  }
  const std::weak_ptr<detail::RoutineState>& State() const { return state_; }

 private:
  std::weak_ptr<detail::RoutineState> state_;
};

}  // namespace engine
