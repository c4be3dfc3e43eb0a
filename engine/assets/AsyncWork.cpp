/*
 * Holds asynchronous work until a later frame and then runs it by priority. AsyncWork::Queue
 * stamps each item with the current frame and makes sure a hook calls Drain in BeforeUpdate;
 * without a runtime it runs the work at once. The one queue serves successive runs and is emptied
 * at each run's end.
 */
#include "engine/assets/AsyncWork.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

struct Item {
  std::shared_ptr<AsyncOperation> op;
  std::function<void()> work;
  std::uint64_t seq;
  std::uint64_t frame;  // frame in which it was queued
};

struct Queue {
  std::vector<Item> items;
  std::uint64_t nextSeq = 0;
  // The runtime the drain hook is installed in; cleared when it ends.
  Runtime* hookRuntime = nullptr;
};

Queue& TheQueue() {
  static Queue q;
  return q;
}

[[maybe_unused]] const bool kDroppedWithEachRun = Runtime::AtEndOfEveryRun([](Runtime&) {
  Queue& q = TheQueue();
  std::vector<Item> dropped = std::move(q.items);
  q.items.clear();
  // A later runtime may sit at the same address; a stale pointer would make EnsureHook skip
  // installing its hook.
  q.hookRuntime = nullptr;
});

void RunOne(Item& item) {
  bool ok = Guarded("asynchronous load", item.work);
  // Work that returns without completing its request is completed as failed, so the request does
  // not stay pending.
  if (!ok || !item.op->IsDone()) item.op->Complete(false);
}

void Drain() {
  Queue& q = TheQueue();
  if (q.items.empty()) return;
  std::uint64_t frame = Runtime::Current() ? Runtime::Current()->FrameCount() : ~0ull;
  std::vector<Item> ready;
  std::vector<Item> later;
  // Work queued in this frame waits for the next. Splitting the list before anything runs also
  // lets work queue more items without disturbing the loop below.
  for (auto& it : q.items) (it.frame < frame ? ready : later).push_back(std::move(it));
  q.items = std::move(later);
  std::stable_sort(ready.begin(), ready.end(), [](const Item& a, const Item& b) {
    if (a.op->Priority() != b.op->Priority()) return a.op->Priority() > b.op->Priority();
    return a.seq < b.seq;
  });
  for (auto& item : ready) RunOne(item);
}

void EnsureHook(Runtime& rt) {
  Queue& q = TheQueue();
  if (q.hookRuntime == &rt) return;
  q.hookRuntime = &rt;
  rt.AddFrameHook(FramePhase::BeforeUpdate, [] { Drain(); });
}

}  // namespace

void AsyncWork::Queue(std::shared_ptr<AsyncOperation> op, std::function<void()> work) {
  Runtime* rt = Runtime::Current();
  Item item{std::move(op), std::move(work), TheQueue().nextSeq++, rt ? rt->FrameCount() : 0};
  if (!rt) {
    RunOne(item);
    return;
  }
  EnsureHook(*rt);
  TheQueue().items.push_back(std::move(item));
}

// Items already taken by a running Drain are no longer counted.
std::size_t AsyncWork::Pending() { return TheQueue().items.size(); }

}  // namespace engine
