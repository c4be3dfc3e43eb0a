/*
 * Runs the program frame by frame and owns its scenes, routines, timers and queues. Step is the
 * heart: it first takes in work deferred from earlier, then runs input, Start, the update lists,
 * routines, timers and rendering, and destroys queued objects last. User code called on the way
 * may enable, destroy or register things, so queues are moved out before they are run, list
 * entries are nulled rather than erased, and Refs are checked again after a call. One Runtime
 * exists at a time, reached through current_.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// A component hook, guarded like any other call; its name ("Text.OnEnable")
// is put together only when the hook throws, so enabling and disabling
// objects (a scrolling list does it every few frames) allocates nothing.
template <typename F>
void GuardedHook(const Component* c, const char* hook, F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    ReportGuardedException(c->TypeName() + hook, e.what());
  } catch (...) {
    ReportGuardedException(c->TypeName() + hook, "unknown exception");
  }
}
// Absorbs the rounding left by repeated subtraction: a wait with 1e-7 s remaining counts as over
// instead of costing another frame.
constexpr double kWaitEpsilon = 1e-6;
// Indexed by Hook, so the order must follow that enum's values.
const char* const kHookNames[4] = {"Update", "LateUpdate", "FixedUpdate", "OnGUI"};

std::vector<Runtime::EndOfRunReset>& EndOfRunResets() {
  static std::vector<Runtime::EndOfRunReset> resets;
  return resets;
}

}  // namespace

// Resets are kept for the whole process and run at the end of each later runtime; adding one twice
// runs it twice. The constant result allows a call in a static initialiser.
bool Runtime::AtEndOfEveryRun(EndOfRunReset reset) {
  if (reset) EndOfRunResets().push_back(reset);
  return true;
}

Runtime::Runtime() {
  // Thrown before current_ is touched, so a failed second construction leaves the existing runtime
  // in place.
  if (current_) throw std::logic_error("Runtime: only one runtime may exist at a time");
  current_ = this;
  // The kept scene is created first, and the destructor walks scenes_ backwards, so it is torn
  // down last.
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad"));
  kept_ = scenes_.back().get();
  scenes_.push_back(std::make_unique<Scene>("Untitled"));
  active_ = scenes_.back().get();
}

Runtime::~Runtime() {
  // Tear every scene down while the runtime is still current, so OnDisable
  // and OnDestroy run and every Ref reads empty afterwards.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) UnloadScene(it->get());
  for (auto& s : routines_) s->Kill();
  routines_.clear();
  scenes_.clear();
  // From here Instance() throws, which is why the resets below are handed the runtime as an
  // argument.
  current_ = nullptr;
  // Deferred work and services' hooks go now rather than with the members,
  // so that what they hold is freed before the resets and the trim below.
  hooks_.clear();
  addedHooks_.clear();
  nextFrame_.clear();
  timers_.clear();
  pendingLoads_.clear();
  {
    std::lock_guard lock(postMutex_);
    posted_.clear();
  }
  builders_.clear();
  sceneSource_ = nullptr;
  // What the other engine parts keep for the run goes back to its defaults;
  // what they free gives its handles back, so the table is trimmed last.
  for (EndOfRunReset reset : EndOfRunResets()) Guarded("end-of-run reset", [&] { reset(*this); });
  HandleTable::EndOfRun();
  Log::Flush();
}

Runtime& Runtime::Instance() {
  if (!current_) throw std::logic_error("Runtime: no runtime exists");
  return *current_;
}

// ---------------------------------------------------------------- the loop

void Runtime::Step(double unscaledDelta) {
  // A nested step would walk the same lists and queues again in the middle of a frame.
  if (inStep_) throw std::logic_error("Runtime::Step called inside a frame");
  inStep_ = true;
  // Counted before any work, so a wait begun during this step carries this frame's number.
  ++frameCount_;
  unscaledDeltaTime_ = static_cast<float>(unscaledDelta);
  // With a delta of 0.02 and a time scale of 0.5, deltaTime_ is 0.01 and time_ grows by 0.01,
  // while the unscaled pair gets 0.02.
  deltaTime_ = static_cast<float>(unscaledDelta * timeScale_);
  unscaledTime_ += unscaledDelta;
  time_ += unscaledDelta * timeScale_;

  {
    // Swapped out under the lock but run without it, so a posted call can itself call Post without
    // deadlocking; what it posts runs in the next step.
    std::vector<std::function<void()>> posted;
    {
      std::lock_guard lock(postMutex_);
      posted.swap(posted_);
    }
    for (auto& fn : posted) Guarded("main-thread call", fn);
  }
  if (!nextFrame_.empty()) {
    // Taken out first, so calls queued by these calls wait for the next frame instead of extending
    // this loop.
    auto calls = std::move(nextFrame_);
    nextFrame_.clear();
    for (auto& fn : calls) Guarded("next-frame call", fn);
  }
  if (!pendingLoads_.empty()) {
    auto loads = std::move(pendingLoads_);
    pendingLoads_.clear();
    for (auto& l : loads) {
      Scene* s = LoadScene(l.name, l.mode);
      // Completed only after the scene has been built, with false when loading failed.
      l.op->Complete(s != nullptr);
    }
  }

  RunHooks(FramePhase::Input);
  RunHooks(FramePhase::BeforeUpdate);
  // Comes before the lists, so Start precedes a component's first update.
  RunStartQueue();
  // Runs once per step, whatever the delta.
  RunList(kFixed);
  RunList(kUpdate);
  StepRoutines(false);
  RunTimers();
  RunHooks(FramePhase::AfterUpdate);
  RunList(kLate);
  // OnGUI first: what it asks to draw is drawn over this frame's picture.
  RunList(kGui);
  RunHooks(FramePhase::Render);
  // This second pass resumes only routines that wait for the end of the frame.
  StepRoutines(true);
  RunHooks(FramePhase::EndOfFrame);
  // Objects queued for destruction stay present through rendering and the end-of-frame hooks.
  // Compaction follows, since teardown leaves empty list entries.
  RunDestroyQueue();
  CompactLists();
  inStep_ = false;
  // The log's waiting lines go out together at a frame's end, at most once
  // per 30 ms of wall time: a headless run stepping thousands of frames a
  // second does not pay a write for each.
  thread_local std::chrono::steady_clock::time_point lastFlush{};
  const auto now = std::chrono::steady_clock::now();
  if (now - lastFlush >= std::chrono::milliseconds(30)) {
    Log::Flush();
    lastFlush = now;
  }
}

// The first failure decides the exit code and failure line; later ones are only logged. The
// current frame still runs to its end, because the quit flag is read between frames.
void Runtime::Fail(std::string line) {
  if (line.empty()) line = "the run failed";
  quitRequested_ = true;
  if (exitCode_ != 0) {
    Log::Error(Format("(after the run failed) {0}", line));
    return;
  }
  exitCode_ = 1;
  failureLine_ = std::move(line);
  Log::Error(failureLine_);
}

// Steps by the fixed delta without looking at the clock, and stops early once a quit is requested.
// Unlike Run, it does not send OnApplicationQuit.
void Runtime::RunFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step(FixedStep());
}

// Steps until a quit, a false result from pump, or the frame limit; a negative maxFrames means no
// limit. Without realTime each step uses the fixed delta and nothing sleeps.
void Runtime::Run(const std::function<bool()>& pump, int maxFrames, bool realTime) {
  using Clock = std::chrono::steady_clock;
  auto last = Clock::now();
  int frames = 0;
  while (!quitRequested_) {
    if (pump && !pump()) break;
    if (quitRequested_) break;
    double dt = FixedStep();
    auto now = Clock::now();
    if (realTime) {
      dt = std::chrono::duration<double>(now - last).count();
      // The first frame has no earlier one to measure from.
      if (frames == 0 || dt <= 0) dt = FixedStep();
      dt = std::min(dt, 0.25);  // a stall (debugger, drag) must not fast-forward the game
    }
    last = now;
    Step(dt);
    ++frames;
    if (maxFrames >= 0 && frames >= maxFrames) break;
    if (realTime) {
      // Measured from the frame's start, so work is deducted from the sleep: with a 20 ms step, 5
      // ms of work leaves 15 ms. After an overrun, sleep_until returns at once.
      auto target = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(FixedStep()));
      std::this_thread::sleep_until(target);
    }
  }
  NotifyQuit();
}

void Runtime::NotifyQuit() {
  if (quitNotified_) return;
  quitNotified_ = true;
  // Collected before any call, because OnApplicationQuit may destroy objects and change the trees
  // being walked. The Refs let the second loop skip components that died meanwhile.
  std::vector<Ref<Component>> live;
  for (auto& s : scenes_) {
    for (auto& r : s->roots_) {
      std::vector<GameObject*> stack{r.get()};
      while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components_)
          if (c->awoken_ && !c->destroying_) live.emplace_back(c.get());
        for (auto& ch : o->children_) stack.push_back(ch.get());
      }
    }
  }
  for (auto& ref : live) {
    if (Component* c = ref.Get()) {
      Guarded(c->TypeName() + ".OnApplicationQuit", [c] { c->OnApplicationQuit(); });
    }
  }
}

// ---------------------------------------------------------------- hooks and lists

int Runtime::AddFrameHook(FramePhase phase, std::function<void()> fn, int order) {
  int id = nextHookId_++;
  FrameHook h{id, phase, order, std::move(fn)};
  if (runningHooks_ > 0) {
    addedHooks_.push_back(std::move(h));  // joins from the next phase walk on
  } else {
    InsertHook(std::move(h));
  }
  return id;
}

// upper_bound keeps hooks of equal phase and order in the sequence they were added: a new order 0
// goes after an existing 0 and before a 5.
void Runtime::InsertHook(FrameHook h) {
  auto pos = std::upper_bound(hooks_.begin(), hooks_.end(), h, [](const FrameHook& a, const FrameHook& b) {
    return a.phase != b.phase ? a.phase < b.phase : a.order < b.order;
  });
  hooks_.insert(pos, std::move(h));
}

// A hook in the main list is only marked, so it is skipped at once but its function lives until
// the next walk ends. One still waiting to join is erased directly.
void Runtime::RemoveFrameHook(int id) {
  for (auto& h : hooks_)
    if (h.id == id) {
      h.removed = true;
      hooksDirty_ = true;
    }
  std::erase_if(addedHooks_, [id](const FrameHook& h) { return h.id == id; });
}

void Runtime::RunHooks(FramePhase phase) {
  // Called in place: the vector does not change while hooks run (additions
  // wait in addedHooks_, removals only mark), so no copy per frame.
  ++runningHooks_;
  for (auto& h : hooks_) {
    if (h.phase != phase || h.removed || !h.fn) continue;
    Guarded("frame hook", h.fn);
  }
  --runningHooks_;
  // Only the outermost walk may change hooks_; an inner one would pull the vector from under the
  // loop around it.
  if (runningHooks_ > 0) return;
  if (hooksDirty_) {
    std::erase_if(hooks_, [](const FrameHook& h) { return h.removed; });
    hooksDirty_ = false;
  }
  if (!addedHooks_.empty()) {
    auto added = std::move(addedHooks_);
    addedHooks_.clear();
    for (auto& h : added) InsertHook(std::move(h));
  }
}

void Runtime::OnComponentEnabled(Component* c) {
  // Set before the hook, so that a component which disables itself in OnEnable clears it again and
  // the check below notices.
  c->enableCalled_ = true;
  Ref<Component> alive(c);
  GuardedHook(c, ".OnEnable", [c] { c->OnEnable(); });
  // The Ref is tested first, because OnEnable may have destroyed c.
  if (!alive || !c->enableCalled_) return;
  if (!c->started_) {
    // Stops a second entry when a component is disabled and enabled again before its Start.
    if (!c->startQueued_) {
      c->startQueued_ = true;
      startQueue_.emplace_back(c);
    }
    return;
  }
  for (int h = 0; h < 4; ++h) ListAdd(static_cast<Hook>(h), c);
}

void Runtime::OnComponentDisabled(Component* c) {
  c->enableCalled_ = false;
  // Leaves the lists before the hook runs, so it gets no more updates even if OnDisable throws. A
  // waiting start entry stays and is filtered out by RunStartQueue.
  for (int h = 0; h < 4; ++h) ListRemove(static_cast<Hook>(h), c);
  GuardedHook(c, ".OnDisable", [c] { c->OnDisable(); });
}

void Runtime::ListAdd(Hook hook, Component* c) {
  if ((c->hookUnused_ >> hook) & 1u) return;
  // An index of -1 means not listed; this check keeps a component from being updated twice per
  // frame.
  if (c->listIndex_[hook] >= 0) return;
  c->listIndex_[hook] = static_cast<int>(lists_[hook].size());
  lists_[hook].push_back(c);
}

void Runtime::ListRemove(Hook hook, Component* c) {
  int idx = c->listIndex_[hook];
  if (idx < 0) return;
  // Nulled, not erased: erasing would shift the other entries, making their listIndex_ wrong and
  // disturbing a running RunList.
  lists_[hook][static_cast<size_t>(idx)] = nullptr;
  c->listIndex_[hook] = -1;
  listDirty_[hook] = true;
}

// Closes the gaps in place and keeps order: [A, null, B] becomes [A, B], and B's index goes from 2
// to 1. A list being walked is left for a later call.
void Runtime::CompactLists() {
  for (int h = 0; h < 4; ++h) {
    if (!listDirty_[h] || iterating_[h] > 0) continue;
    auto& list = lists_[h];
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
      if (!list[r]) continue;
      list[r]->listIndex_[h] = static_cast<int>(w);
      list[w++] = list[r];
    }
    list.resize(w);
    listDirty_[h] = false;
  }
}

std::size_t Runtime::UpdateListSize() const {
  return static_cast<std::size_t>(std::count_if(lists_[kUpdate].begin(), lists_[kUpdate].end(),
                                                [](Component* c) { return c != nullptr; }));
}

void Runtime::RunStartQueue() {
  // Further rounds start components enabled by another's Start within the same frame. The limit
  // ends an endless chain; what remains waits for the next frame.
  for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
    auto queue = std::move(startQueue_);
    startQueue_.clear();
    for (auto& ref : queue) {
      Component* c = ref.Get();
      if (!c) continue;
      // Cleared before the checks, so a component that is inactive now can be queued again when it
      // is enabled.
      c->startQueued_ = false;
      if (c->started_ || !c->IsActiveAndEnabled()) continue;
      // Set before the call, so a Start that throws is not repeated.
      c->started_ = true;
      Guarded(c->TypeName() + ".Start", [c] { c->Start(); });
      if (ref && c->IsActiveAndEnabled() && c->enableCalled_) {
        for (int h = 0; h < 4; ++h) ListAdd(static_cast<Hook>(h), c);
      }
    }
  }
}

void Runtime::RunList(Hook hook) {
  auto& list = lists_[hook];
  const std::uint8_t bit = static_cast<std::uint8_t>(1u << hook);
  iterating_[hook]++;
  // Fixed at entry: components added during the walk get their first call in a later one.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (!c) continue;
    // Saved before the call, because the hook may destroy c, and both the error report and the
    // check after it must not read a dead component.
    const std::uint32_t slot = c->HandleSlot();
    const std::uint32_t gen = c->HandleGeneration();
    const ComponentType* type = c->type_;
    try {
      switch (hook) {
        case kUpdate: c->Update(); break;
        case kLate: c->LateUpdate(); break;
        case kFixed: c->FixedUpdate(); break;
        case kGui: c->OnGUI(); break;
      }
    } catch (const std::exception& e) {
      ReportGuardedException(type->name + "." + kHookNames[hook], e.what());
    } catch (...) {
      ReportGuardedException(type->name + "." + kHookNames[hook], "unknown exception");
    }
    if (HandleTable::Alive(slot, gen) && (c->hookUnused_ & bit)) ListRemove(hook, c);
  }
  iterating_[hook]--;
}

// ---------------------------------------------------------------- deferred work

void Runtime::CallNextFrame(std::function<void()> fn) {
  if (fn) nextFrame_.push_back(std::move(fn));
}

void Runtime::Post(std::function<void()> fn) {
  if (!fn) return;
  // The lock lets other threads hand work to the main loop; the other deferring calls take none.
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(fn));
}

void Runtime::Invoke(std::function<void()> fn, float seconds, Ref<Component> host) {
  if (!fn) return;
  // Remembered separately because a dead host's Ref also reads empty; RunTimers must tell a call
  // without a host from one whose host is gone.
  bool hasHost = static_cast<bool>(host);
  timers_.push_back({seconds, std::move(fn), host, hasHost});
}

void Runtime::RunTimers() {
  if (!timers_.empty()) {
    size_t n = timers_.size();
    // Due calls are gathered first, since one of them may call Invoke and grow timers_ while t
    // refers into it.
    std::vector<std::function<void()>> due;
    for (size_t i = 0; i < n; ++i) {
      Timed& t = timers_[i];
      // A 0.05 s timer at 0.02 per frame goes 0.03, 0.01, -0.01 and fires on the third. A time
      // scale of 0 holds it still.
      t.remaining -= deltaTime_;
      if (t.remaining > kWaitEpsilon) continue;
      if (!t.hasHost || t.host) due.push_back(std::move(t.fn));
      // Marks the entry for erasure, including one dropped because its host died.
      t.fn = nullptr;
    }
    std::erase_if(timers_, [](const Timed& t) { return !t.fn; });
    for (auto& fn : due) Guarded("invoked call", fn);
  }
  if (!delayedDestroys_.empty()) {
    size_t n = delayedDestroys_.size();
    for (size_t i = 0; i < n; ++i) {
      DelayedDestroy& d = delayedDestroys_[i];
      d.remaining -= deltaTime_;
      if (d.remaining > kWaitEpsilon) continue;
      if (GameObject* o = d.object.Get()) destroyObjects_.emplace_back(o);
      if (Component* c = d.component.Get()) destroyComponents_.emplace_back(c);
      // A marker far below any normal remainder, which the erase below recognises.
      d.remaining = -1e30;
    }
    std::erase_if(delayedDestroys_, [](const DelayedDestroy& d) { return d.remaining < -1e29; });
  }
}

// A delay of zero or less queues the object for the next RunDestroyQueue. A longer one counts
// scaled time and holds only a Ref, so an object that dies sooner is simply skipped.
void Runtime::QueueDestroy(GameObject* o, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({delay, Ref<GameObject>(o), nullptr});
    return;
  }
  o->destroyRequested_ = true;
  destroyObjects_.emplace_back(o);
}

void Runtime::QueueDestroy(Component* c, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({delay, nullptr, Ref<Component>(c)});
    return;
  }
  c->destroyRequested_ = true;
  destroyComponents_.emplace_back(c);
}

void Runtime::RunDestroyQueue() {
  // Destroying may queue more, so rounds repeat up to a limit and the rest waits. An object queued
  // twice, or already gone with its parent, reads empty and is passed over.
  for (int round = 0; round < 16 && (!destroyObjects_.empty() || !destroyComponents_.empty()); ++round) {
    auto comps = std::move(destroyComponents_);
    destroyComponents_.clear();
    for (auto& ref : comps)
      if (Component* c = ref.Get()) GameObject::DestroyImmediate(c);
    auto objs = std::move(destroyObjects_);
    destroyObjects_.clear();
    for (auto& ref : objs)
      if (GameObject* o = ref.Get()) GameObject::DestroyImmediate(o);
  }
}

// ---------------------------------------------------------------- routines

RoutineHandle Runtime::StartRoutine(Component* host, Routine routine) {
  auto h = routine.Release();
  if (!h) return {};
  auto s = std::make_shared<detail::RoutineState>();
  s->handle = h;
  s->host = host;
  // Must be set before the first resume, as each co_await stores its wait through this pointer.
  h.promise().state = s.get();
  if (host) host->routineCount_++;
  // Listed before the first step, so that StopRoutines called from within that step finds it.
  routines_.push_back(s);
  ResumeRoutine(*s);
  return RoutineHandle(s);
}

void Runtime::ResumeRoutine(detail::RoutineState& s) {
  if (s.done || !s.handle) return;
  s.wait = detail::WaitKind::None;
  s.running = true;
  s.handle.resume();  // exceptions are caught by the promise
  s.running = false;
  // Covers both a body that ended and a Kill that arrived while the step was running.
  if (s.killed || s.handle.done()) s.Finish();
}

void Runtime::StopRoutines(Component* host) {
  for (auto& s : routines_) {
    if (s->host == host && !s->done) s->Kill();
  }
  // A routine that is running now finishes after its step; drop the host either way.
  for (auto& s : routines_)
    if (s->host == host) {
      // Only a running routine still has its host here. Of three routines with one running, the
      // first loop takes the count from 3 to 1 and this takes it to 0; the later Finish finds no
      // host and leaves the count alone.
      s->host = nullptr;
      host->routineCount_--;
    }
}

void Runtime::StepRoutines(bool endOfFrame) {
  // Routines started during the walk have already run their first step and are not visited again.
  // The raw pointer below survives growth of the vector, as the states live on the heap.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    detail::RoutineState* s = routines_[i].get();
    if (s->done || s->running) continue;
    bool resume = false;
    switch (s->wait) {
      case detail::WaitKind::EndOfFrame:
        // Unlike the other waits, this one may end in the frame it began.
        resume = endOfFrame && s->waitFrame <= frameCount_;
        break;
      case detail::WaitKind::None:
        break;
      default:
        // A wait begun in frame 7 is first looked at in frame 8, so the rest of frame 7 never
        // counts towards it.
        if (endOfFrame || s->waitFrame >= frameCount_) break;
        switch (s->wait) {
          case detail::WaitKind::NextFrame:
            resume = true;
            break;
          case detail::WaitKind::Scaled:
            s->remaining -= deltaTime_;
            resume = s->remaining <= kWaitEpsilon;
            break;
          case detail::WaitKind::Unscaled:
            s->remaining -= unscaledDeltaTime_;
            resume = s->remaining <= kWaitEpsilon;
            break;
          case detail::WaitKind::Until:
            Guarded("routine wait condition", [&] { resume = !s->condition || s->condition(); });
            break;
          case detail::WaitKind::Routine: {
            auto other = s->other.lock();
            // An expired pointer means the other routine has ended and its state was freed.
            resume = !other || other->done;
            break;
          }
          case detail::WaitKind::Async:
            resume = !s->operation || s->operation->IsDone();
            break;
          default:
            break;
        }
    }
    if (resume) ResumeRoutine(*s);
  }
  std::erase_if(routines_, [](const std::shared_ptr<detail::RoutineState>& s) { return s->done; });
}

// ---------------------------------------------------------------- scenes

Scene& Runtime::ActiveScene() { return *active_; }

std::vector<Scene*> Runtime::LoadedScenes() const {
  std::vector<Scene*> out;
  out.reserve(scenes_.size());
  // The active scene first, then the others, the kept scene last.
  out.push_back(active_);
  for (auto& s : scenes_)
    if (s.get() != active_ && s.get() != kept_) out.push_back(s.get());
  if (kept_ != active_) out.push_back(kept_);
  return out;
}

Scene& Runtime::CreateScene(std::string_view name) {
  scenes_.push_back(std::make_unique<Scene>(name));
  // The new scene becomes active without unloading the others.
  active_ = scenes_.back().get();
  return *active_;
}

void Runtime::RegisterScene(std::string_view name, SceneBuilder builder) {
  builders_[std::string(name)] = std::move(builder);
}

bool Runtime::HasScene(std::string_view name) const {
  // With a scene source set, any name passes; whether it can really be built shows only in
  // BuildScene.
  return builders_.count(std::string(name)) > 0 || static_cast<bool>(sceneSource_);
}

bool Runtime::BuildScene(std::string_view name, Scene& scene) {
  auto it = builders_.find(std::string(name));
  bool ok = false;
  // A registered builder takes precedence over the source. It succeeds by not throwing, while the
  // source reports its own result.
  if (it != builders_.end()) {
    ok = Guarded(Format("building scene {0}", name), [&] { it->second(scene); });
  } else if (sceneSource_) {
    Guarded(Format("building scene {0}", name), [&] { ok = sceneSource_(name, scene); });
  }
  return ok;
}

void Runtime::UnloadScene(Scene* scene) {
  while (!scene->roots_.empty()) {
    GameObject* r = scene->roots_.back().get();
    r->TearDown();
    // Detached from the scene before being freed, so the destructor runs with scene_ already null.
    auto owned = std::move(scene->roots_.back());
    scene->roots_.pop_back();
    owned->scene_ = nullptr;
    owned.reset();
  }
}

Scene* Runtime::LoadScene(std::string_view name, LoadSceneMode mode) {
  // Checked before anything is unloaded, so an unknown name leaves the current scenes alone.
  if (!HasScene(name)) {
    Log::Error(Format("Scene '{0}' couldn't be loaded: it is not known", name));
    return nullptr;
  }
  if (mode == LoadSceneMode::Single) {
    for (auto& s : scenes_)
      if (s.get() != kept_) UnloadScene(s.get());
    std::erase_if(scenes_, [this](const std::unique_ptr<Scene>& s) { return s.get() != kept_; });
  }
  // Read only for an additive load; after a single load the scene it points to may already be
  // freed.
  Scene* previous = active_;
  scenes_.push_back(std::make_unique<Scene>(name));
  Scene* scene = scenes_.back().get();
  // Active while it is built, so code in the builder that asks for the active scene gets this one.
  active_ = scene;
  if (!BuildScene(name, *scene)) {
    Log::Error(Format("Scene '{0}' couldn't be loaded", name));
    if (mode == LoadSceneMode::Additive) {
      UnloadScene(scene);
      scenes_.pop_back();
      active_ = previous;
      return nullptr;
    }
    return nullptr;  // the empty scene stays active, like a failed replace
  }
  if (mode == LoadSceneMode::Additive) active_ = previous;
  return scene;
}

// Nothing loads here: a Step takes the request near its start and completes the operation. The
// name is copied, since the caller's view may be gone by then.
std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  auto op = std::make_shared<AsyncOperation>();
  pendingLoads_.push_back({std::string(name), mode, op});
  return op;
}

}  // namespace engine
