#include "engine/render/BandPool.h"

#include <algorithm>

namespace engine {

BandPool& BandPool::Shared() {
  static BandPool pool(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, 3));
  return pool;
}

BandPool::BandPool(int workers) {
  threads_.reserve(static_cast<std::size_t>(std::max(0, workers)));
  for (int i = 0; i < workers; ++i) threads_.emplace_back([this, i] { Work(i + 1); });
}

BandPool::~BandPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void BandPool::Take(int slot) {
  for (int band = next_.fetch_add(1, std::memory_order_relaxed); band < count_;
       band = next_.fetch_add(1, std::memory_order_relaxed))
    call_(task_, band, slot);
}

void BandPool::RunRaw(int count, void* task, Trampoline call) {
  if (count <= 0) return;
  std::lock_guard<std::mutex> one(run_);
  if (threads_.empty() || count == 1) {
    for (int band = 0; band < count; ++band) call(task, band, 0);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    task_ = task;
    call_ = call;
    count_ = count;
    next_.store(0, std::memory_order_relaxed);
    open_ = true;
    ++generation_;
  }
  wake_.notify_all();
  Take(0);
  // Every band is taken; wait for the workers still drawing theirs. A worker
  // that wakes only after the job is closed finds nothing to join, so a
  // slow one never holds the frame up.
  std::unique_lock<std::mutex> lock(mutex_);
  done_.wait(lock, [this] { return active_ == 0; });
  open_ = false;
  task_ = nullptr;
  call_ = nullptr;
}

void BandPool::Work(int slot) {
  std::uint64_t seen = 0;
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || (open_ && generation_ != seen); });
    if (stop_) return;
    seen = generation_;
    ++active_;
    lock.unlock();
    Take(slot);
    lock.lock();
    if (--active_ == 0) done_.notify_one();
  }
}

}  // namespace engine
