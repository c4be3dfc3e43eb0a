/*
 * Holds completion callbacks until the first Complete call, which fixes the result; later calls
 * change nothing.
 */
#include "engine/core/AsyncOperation.h"

#include "engine/core/Guard.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
  if (!fn) return;
  if (done_) {
    Guarded("async completion callback", [&] { fn(*this); });
    return;
  }
  completed_.push_back(std::move(fn));
}

void AsyncOperation::Complete(bool ok) {
  if (done_) return;
  // Set before the callbacks run, so one that calls Complete again returns at once.
  done_ = true;
  ok_ = ok;
  progress_ = 1;
  auto callbacks = std::move(completed_);
  completed_.clear();
  auto keep = weak_from_this().lock();  // a callback may drop the last owner
  for (auto& fn : callbacks) Guarded("async completion callback", [&] { fn(*this); });
}

}  // namespace engine
