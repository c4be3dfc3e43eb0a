#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <vector>

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenRegistry.h"

namespace engine {
namespace {

struct State {
  std::vector<std::unique_ptr<detail::TweenCore>> tweens;  // top level, in creation order
  int depth = 0;                                           // calls in progress; tweens are freed only at depth 0
  bool stepping = false;
  bool dirty = false;  // something was killed or handed to a sequence
  std::uint64_t seed = TweenManager::kDefaultSeed;
  // The frame hook lives inside the runtime; the token dies with it, which
  // tells a later runtime (perhaps at the same address) from this one.
  Runtime* runtime = nullptr;
  int hookId = 0;
  std::weak_ptr<void> hookToken;
};

State& S() {
  static State state;
  return state;
}

// Jumping to the end runs setters that may throw; that ends only this tween.
void CompleteGuarded(detail::TweenCore* t) {
  if (!Guarded("tween complete", [t] { t->CompleteNow(); })) t->killed = true;
}

// Frees killed tweens once the outermost call returns, so no tween is freed
// while one of its callbacks is running.
class Scope {
 public:
  Scope() { ++S().depth; }
  ~Scope() {
    State& s = S();
    if (--s.depth == 0 && s.dirty) {
      s.dirty = false;
      std::erase_if(s.tweens, [](const auto& t) { return !t || t->killed; });
    }
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

void HookRuntime() {
  State& s = S();
  Runtime* rt = Runtime::Current();
  if (!rt || (rt == s.runtime && !s.hookToken.expired())) return;
  if (!s.hookToken.expired() && s.runtime) s.runtime->RemoveFrameHook(s.hookId);
  auto token = std::make_shared<char>(0);
  s.hookToken = token;
  s.runtime = rt;
  s.hookId = rt->AddFrameHook(FramePhase::AfterUpdate,
                              [rt, token] { TweenManager::Step(rt->DeltaTime(), rt->UnscaledDeltaTime()); });
}

// The end of a run ends its tweens: they are dropped without completing (their
// callbacks would reach objects that are gone), the shake source starts again
// from its seed, and the hook bookkeeping lets go of the runtime.
void EndOfRun(Runtime&) {
  State& s = S();
  for (auto& t : s.tweens)
    if (t) t->killed = true;
  if (s.depth == 0) {
    // Freed off the list, and again while anything is left: what a callback
    // holds may call in here as it goes, even make a tween.
    while (!s.tweens.empty()) {
      std::vector<std::unique_ptr<detail::TweenCore>> ended;
      ended.swap(s.tweens);
    }
    s.dirty = false;
  } else {
    s.dirty = true;  // the run ended inside a manager call; it frees them as it returns
  }
  s.seed = TweenManager::kDefaultSeed;
  s.runtime = nullptr;
  s.hookId = 0;
  s.hookToken.reset();
}

[[maybe_unused]] const bool kEndsWithEachRun = Runtime::AtEndOfEveryRun(&EndOfRun);

}  // namespace

detail::TweenCore* detail::TweenRegistry::Add(std::unique_ptr<detail::TweenCore> core) {
  HookRuntime();
  detail::TweenCore* raw = core.get();
  S().tweens.push_back(std::move(core));
  return raw;
}

std::unique_ptr<detail::TweenCore> detail::TweenRegistry::Release(detail::TweenCore* core) {
  State& s = S();
  // Usually the newest tween: search from the back.
  for (auto it = s.tweens.rbegin(); it != s.tweens.rend(); ++it) {
    if (it->get() == core) {
      s.dirty = true;
      return std::move(*it);  // leaves a null entry, swept later
    }
  }
  return nullptr;
}

void TweenManager::Step(float scaledDelta, float unscaledDelta) {
  State& s = S();
  if (s.stepping) {
    Log::Error("TweenManager::Step called from inside a tween step; ignored");
    return;
  }
  Scope scope;
  s.stepping = true;
  // Tweens made during this step wait for the next one.
  const std::size_t count = s.tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::TweenCore* t = s.tweens[i].get();
    if (!t || t->killed) continue;
    if (!t->TargetAlive()) {
      t->killed = true;
    } else if (!Guarded("tween step", [t, scaledDelta, unscaledDelta] { t->StepRoot(scaledDelta, unscaledDelta); })) {
      t->killed = true;  // a setter that throws would throw every frame
    }
    if (t->killed) s.dirty = true;
  }
  s.stepping = false;
}

void detail::TweenRegistry::Kill(detail::TweenCore* core, bool complete) {
  Scope scope;
  if (core->killed) return;
  if (complete && core->TargetAlive()) CompleteGuarded(core);
  core->killed = true;
  S().dirty = true;
}

void detail::TweenRegistry::Complete(detail::TweenCore* core) {
  Scope scope;
  if (core->killed || !core->TargetAlive()) return;
  CompleteGuarded(core);
  if (core->killed) S().dirty = true;
}

void detail::TweenRegistry::Restart(detail::TweenCore* core) {
  Scope scope;
  if (!core->killed && core->TargetAlive() && !Guarded("tween restart", [core] { core->Restart(); }))
    core->killed = true;
  if (core->killed) S().dirty = true;
}

namespace {

template <typename Match>
int KillWhere(bool complete, Match match) {
  State& s = S();
  int n = 0;
  // Only those alive when the call began; callbacks may add more.
  const std::size_t count = s.tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::TweenCore* t = s.tweens[i].get();
    if (!t || t->killed || !match(*t)) continue;
    if (complete && t->TargetAlive()) CompleteGuarded(t);
    t->killed = true;
    s.dirty = true;
    ++n;
  }
  return n;
}

template <typename Match>
int CompleteWhere(Match match) {
  State& s = S();
  int n = 0;
  const std::size_t count = s.tweens.size();
  for (std::size_t i = 0; i < count; ++i) {
    detail::TweenCore* t = s.tweens[i].get();
    if (!t || t->killed || t->IsComplete() || !t->TargetAlive() || !match(*t)) continue;
    CompleteGuarded(t);
    if (t->killed) s.dirty = true;
    ++n;
  }
  return n;
}

template <typename Match>
bool AnyPlaying(Match match) {
  for (const auto& t : S().tweens)
    if (t && !t->killed && !t->paused && !t->IsComplete() && t->TargetAlive() && match(*t)) return true;
  return false;
}

}  // namespace

int TweenManager::KillAll(bool complete) {
  Scope scope;
  return KillWhere(complete, [](const detail::TweenCore&) { return true; });
}

int TweenManager::Kill(const Identity* target, bool complete) {
  if (!target) return 0;
  Scope scope;
  return KillWhere(complete, [target](const detail::TweenCore& t) { return t.Target() == target; });
}

int TweenManager::Kill(std::string_view id, bool complete) {
  if (id.empty()) return 0;
  Scope scope;
  return KillWhere(complete, [id](const detail::TweenCore& t) { return t.id == id; });
}

int TweenManager::Complete(const Identity* target) {
  if (!target) return 0;
  Scope scope;
  return CompleteWhere([target](const detail::TweenCore& t) { return t.Target() == target; });
}

int TweenManager::Complete(std::string_view id) {
  if (id.empty()) return 0;
  Scope scope;
  return CompleteWhere([id](const detail::TweenCore& t) { return t.id == id; });
}

bool TweenManager::IsPlaying(const Identity* target) {
  if (!target) return false;
  return AnyPlaying([target](const detail::TweenCore& t) { return t.Target() == target; });
}

bool TweenManager::IsPlaying(std::string_view id) {
  if (id.empty()) return false;
  return AnyPlaying([id](const detail::TweenCore& t) { return t.id == id; });
}

std::size_t TweenManager::ActiveCount() {
  std::size_t n = 0;
  for (const auto& t : S().tweens)
    if (t && !t->killed && t->TargetAlive()) ++n;
  return n;
}

void TweenManager::SetRandomSeed(std::uint64_t seed) { S().seed = seed; }

std::uint64_t detail::TweenRegistry::NextSeed() {
  // One SplitMix64 step: each shake gets its own well-mixed seed.
  std::uint64_t z = (S().seed += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace engine
