/*
 * Implements how a routine waits and ends. A co_await builds an Awaiter, and await_suspend copies
 * its wait into the RoutineState, where the Runtime polls it each frame. Finish frees the
 * coroutine frame and gives back the host's count.
 */
#include "engine/core/Routine.h"

#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace detail {

RoutineState::~RoutineState() {
  // A frame that is executing must not be destroyed under itself.
  if (handle && !running) handle.destroy();
}

void RoutineState::Finish() {
  if (handle) handle.destroy();
  handle = nullptr;
  done = true;
  operation.reset();
  condition = nullptr;
  if (host) {
    // Clearing host afterwards keeps the count from being released twice.
    host->routineCount_--;
    host = nullptr;
  }
}

void RoutineState::Kill() {
  if (done) return;
  killed = true;
  // A routine stopped from inside its own step is only marked; ResumeRoutine finishes it once the
  // step returns.
  if (!running) Finish();
}

}  // namespace detail

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = nullptr;
  }
  return *this;
}

// Returning normally takes the coroutine to its final suspend point, so ResumeRoutine sees it done
// and finishes it.
void Routine::promise_type::unhandled_exception() {
  try {
    std::rethrow_exception(std::current_exception());
  } catch (const std::exception& e) {
    ReportGuardedException("routine step", e.what());
  } catch (...) {
    ReportGuardedException("routine step", "unknown exception");
  }
}

void Routine::promise_type::Awaiter::await_suspend(std::coroutine_handle<>) noexcept {
  if (!state) return;
  state->wait = kind;
  state->remaining = seconds;
  state->condition = std::move(condition);
  state->other = std::move(other);
  state->operation = std::move(operation);
  Runtime* rt = Runtime::Current();
  state->waitFrame = rt ? rt->FrameCount() : 0;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(Until u) {
  Awaiter a{state, detail::WaitKind::Until};
  bool met = false;
  // Tested at once: a condition that already holds continues without suspending.
  if (u.condition) Guarded("routine wait condition", [&] { met = u.condition(); });
  a.ready = met || !u.condition;
  a.condition = std::move(u.condition);
  return a;
}

Routine::promise_type::Awaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
  Awaiter a{state, detail::WaitKind::Routine};
  a.ready = !other.Running();
  a.other = other.State();
  return a;
}

Routine::promise_type::Awaiter Routine::promise_type::AwaitOperation(std::shared_ptr<AsyncOperation> op) {
  Awaiter a{state, detail::WaitKind::Async};
  a.ready = !op || op->IsDone();
  a.operation = std::move(op);
  return a;
}

}  // namespace engine
