#pragma once
// A piece of work that finishes on a later frame (bundle, asset, file or scene
// load). Routines can co_await a std::shared_ptr to one; others poll IsDone()
// or add a completion callback, which runs at once if the work is done.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
 public:
  virtual ~AsyncOperation() = default;

  bool IsDone() const { return done_; }
  float Progress() const { return done_ ? 1.0f : progress_; }
  int Priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }
  // Whether the work succeeded; meaningful once done.
  bool Ok() const { return ok_; }

  void OnCompleted(std::function<void(AsyncOperation&)> fn);

  // For the owner of the work.
  void SetProgress(float p) { progress_ = p; }
  void Complete(bool ok = true);

 private:
  bool done_ = false;
  bool ok_ = false;
  float progress_ = 0;
  int priority_ = 0;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace engine
