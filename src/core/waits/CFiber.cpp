/*
 * Steps fibres and turns what they yield into suspensions. UpdateMove advances one fibre and looks
 * at its value: null means go on in the next pass, a wait object starts a helper fibre, and an
 * engine wait starts an engine routine. Either helper sets Suspend on the waiting fibre and clears
 * it when the wait is over. Ended and killed fibres are only noted in DeleteQueue, which Pass
 * empties after its walk.
 */
#include "src/core/waits/CFiber.h"

#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "src/core/Debuger.h"

namespace avg {
namespace {

engine::Ref<CFiber>& InstanceRef() {
  static engine::Ref<CFiber> ref;
  return ref;
}

// Nothing reads this constant; initializing it is what registers the reset.
[[maybe_unused]] const bool g_resetAtEnd = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) {
  CFiber::ResetAll();
});

// Round half to even, the way the pass count is meant, clamped to int.
int RoundEven(double value) {
  // Negated so that NaN also lands here, since casting it to int would be undefined. nearbyint
  // below rounds halves to even in the default rounding mode.
  if (!(value < static_cast<double>(INT_MAX))) return INT_MAX;
  if (value < 0) return 0;
  return static_cast<int>(std::nearbyint(value));
}

}  // namespace

void CFiber::ResetAll() {
  InstanceRef() = nullptr;
  IdGen = 0;
}

CFiber* CFiber::Instance() {
  if (CFiber* live = InstanceRef().Get()) return live;
  engine::GameObject* obj = engine::GameObject::Create(kObjectName);
  obj->DontDestroyOnLoad();
  CFiber* scheduler = obj->AddComponent<CFiber>();
  InstanceRef() = scheduler;
  return scheduler;
}

CFiber::WrapperPtr CFiber::_NewFiber(Fiber routine) {
  auto wrapper = std::make_shared<CFiberWrapper>();
  wrapper->FiberId = IdGen++;
  wrapper->FiberFunc = std::move(routine);
  wrapper->scheduler_ = this;
  // Must come before the first step: UpdateMove looks the wrapper up through Find, and without an
  // entry the yielded wait would be ignored.
  AddQueue.push_back(wrapper);
  wrapper->UpdateMove();
  return wrapper;
}

bool CFiber::KillFiber(int id) {
  WrapperPtr found;
  if (auto it = Fibers.find(id); it != Fibers.end()) {
    found = it->second;
  } else {
    // A fibre made since the last pass is not in the table yet.
    for (const WrapperPtr& w : AddQueue)
      if (w->FiberId == id) found = w;
  }
  if (!found || found->Killed) return false;
  found->Suspend = true;
  // Suspend alone would not hold, because a wait still pending sets it back to false when it ends.
  found->Killed = true;
  DeleteQueue.push_back(found);
  return true;
}

int CFiber::PassesFor(float timeScale, int updateCount) {
  if (timeScale > 1) return std::max(0, RoundEven(timeScale));
  if (timeScale == 1) return 1;
  // A scale of 0.25 gives 4, so frames 4, 8 and 12 get a pass; 0.7 gives 1 and still runs every
  // frame. The zero test below guards the modulo.
  const int every = RoundEven(1.0 / static_cast<double>(timeScale));
  return every == 0 || updateCount % every == 0 ? 1 : 0;
}

void CFiber::Update() {
  ++UpdateCount;
  Debuger::Assert(TimeScale > 0, "CFiber TimeScale must be above 0, is {0}", TimeScale);
  const int passes = PassesFor(TimeScale, UpdateCount);
  for (int i = 0; i < passes; ++i) Pass();
}

void CFiber::Pass() {
  while (!AddQueue.empty()) {
    WrapperPtr w = std::move(AddQueue.front());
    AddQueue.pop_front();
    Fibers.emplace(w->FiberId, std::move(w));
  }
  // The table is not changed during the walk: new fibres queue in
  // AddQueue, ended ones in DeleteQueue.
  for (auto& [id, wrapper] : Fibers)
    if (!wrapper->Suspend && !wrapper->Killed) wrapper->UpdateMove();
  while (!DeleteQueue.empty()) {
    // Erasing an absent id does nothing, so a fibre queued twice, such as one that kills itself
    // and then ends in the same step, does no harm.
    Fibers.erase(DeleteQueue.front()->FiberId);
    DeleteQueue.pop_front();
  }
}

CFiber::WrapperPtr CFiber::Find(const CFiberWrapper* wrapper) const {
  if (auto it = Fibers.find(wrapper->FiberId); it != Fibers.end() && it->second.get() == wrapper) return it->second;
  for (const WrapperPtr& w : AddQueue)
    if (w.get() == wrapper) return w;
  return nullptr;
}

void CFiber::CFiberWrapper::UpdateMove() {
  CFiber& scheduler = *scheduler_;
  // Besides keeping the wrapper alive during the step, this gives the shared pointer that the
  // queues and helpers need.
  const WrapperPtr self = scheduler.Find(this);
  bool yielded = false;
  try {
    yielded = FiberFunc.MoveNext();
  } catch (...) {
    // The fibre has ended; it leaves the table in a later pass, and the
    // error ends this frame's step.
    if (self) scheduler.DeleteQueue.push_back(self);
    throw;
  }
  if (!yielded) {
    if (self) scheduler.DeleteQueue.push_back(self);
    return;
  }
  FiberYield& value = FiberFunc.Current();
  if (std::holds_alternative<std::nullptr_t>(value) || !self) return;
  if (auto* wait = std::get_if<std::shared_ptr<CFiberBase>>(&value)) {
    std::shared_ptr<CFiberBase> target = std::move(*wait);
    value = nullptr;
    // _NewFiber runs the helper's first step at once, so this fibre is already suspended, or its
    // wait already over, on return.
    if (target) scheduler._NewFiber(scheduler._HandleCustomRoutine(0, self, std::move(target)));
    return;
  }
  FiberYield engineWait = std::move(value);
  value = nullptr;
  scheduler.StartRoutine(scheduler._HandleEngineWait(self, std::move(engineWait)));
}

// Each alternative is awaited in its own branch because co_await needs the concrete type at
// compile time.
engine::Routine CFiber::_HandleEngineWait(WrapperPtr wrapper, FiberYield wait) {
  wrapper->Suspend = true;
  if (auto* w = std::get_if<engine::NextFrame>(&wait)) {
    co_await *w;
  } else if (auto* w = std::get_if<engine::EndOfFrame>(&wait)) {
    co_await *w;
  } else if (auto* w = std::get_if<engine::Seconds>(&wait)) {
    co_await *w;
  } else if (auto* w = std::get_if<engine::UnscaledSeconds>(&wait)) {
    co_await *w;
  } else if (auto* w = std::get_if<engine::Until>(&wait)) {
    co_await std::move(*w);
  } else if (auto* w = std::get_if<engine::RoutineHandle>(&wait)) {
    co_await *w;
  } else if (auto* w = std::get_if<std::shared_ptr<engine::AsyncOperation>>(&wait)) {
    co_await *w;
  }
  wrapper->Suspend = false;
}

Fiber CFiber::_HandleCustomRoutine(int, WrapperPtr wrapper, std::shared_ptr<CFiberBase> wait) {
  wrapper->Suspend = true;
  // The first step of DoRun clears IsFinish before the loop tests it, so a wait object used before
  // does not count as finished. The flag is then polled once per pass.
  _NewFiber(wait->DoRun());
  while (!wait->IsFinish) co_yield nullptr;
  wrapper->Suspend = false;
}

}  // namespace avg
