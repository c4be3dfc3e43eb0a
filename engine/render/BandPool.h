#pragma once
// A small persistent pool of threads that compose the frame in horizontal
// bands. The threads are made once, on first use, and live until the
// program ends (the pool is a function-local static: its destructor stops
// and joins them, so nothing is left running or leaked at exit).
//
// Run(count, task) hands out the bands 0 .. count-1 one at a time to the
// workers and to the calling thread, and returns when every band is done.
// The caller takes bands itself, so a busy machine whose workers are slow to
// wake only loses the parallelism, never the work. Each band is drawn by
// exactly one thread, and which thread draws it does not change its pixels.
// A task gets its band and a slot (0 .. Slots()-1) naming the thread, for
// scratch memory of its own.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

class BandPool {
 public:
  // The shared pool: min(3, cores - 1) workers (none on a single core).
  static BandPool& Shared();

  explicit BandPool(int workers);
  ~BandPool();
  BandPool(const BandPool&) = delete;
  BandPool& operator=(const BandPool&) = delete;

  // Threads that can take a band at once: the workers and the caller.
  int Slots() const { return static_cast<int>(threads_.size()) + 1; }

  template <typename F>
  void Run(int count, F& task) {
    RunRaw(count, &task, [](void* t, int band, int slot) { (*static_cast<F*>(t))(band, slot); });
  }

 private:
  using Trampoline = void (*)(void*, int, int);
  void RunRaw(int count, void* task, Trampoline call);
  void Work(int slot);
  void Take(int slot);

  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::vector<std::thread> threads_;
  // The job being run: set under the mutex, read by the workers it wakes.
  std::uint64_t generation_ = 0;
  bool stop_ = false;
  void* task_ = nullptr;
  Trampoline call_ = nullptr;
  int count_ = 0;
  std::atomic<int> next_{0};
  bool open_ = false;  // workers may still join the job
  int active_ = 0;     // workers inside the job (under the mutex)
  std::mutex run_;  // one job at a time
};

}  // namespace engine
