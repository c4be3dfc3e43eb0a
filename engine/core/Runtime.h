#pragma once
// The engine instance: scenes, the frame loop, time, routines, deferred calls.
//
// One frame, in order: main-thread queue and next-frame calls, Input hooks,
// BeforeUpdate hooks (async work), Start of new components, FixedUpdate,
// Update, routine steps, AfterUpdate hooks (tweens), LateUpdate, OnGUI, Render
// hooks, end-of-frame routines, EndOfFrame hooks, then deferred
// destruction. Main thread only, except Post().
//
// Process-wide state of a run. One runtime lives at a time, and what the
// engine keeps in statics for the running game belongs to it:
//   - Current() is set by the constructor and cleared by the destructor;
//   - the handle table behind Ref (Ref.h) is trimmed by the destructor;
//   - the engine parts above the core (input, screen, audio, platform
//     services, assets) register a reset with AtEndOfEveryRun, each in the
//     source file that holds the state; the destructor calls every one.
// So a runtime made after another one has ended starts from the defaults.
// Registries of what the program contains (component classes, message
// handlers, asset kinds) and the log are the program's, not a run's.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"

namespace engine {

class Component;
class GameObject;

enum class FramePhase { Input, BeforeUpdate, AfterUpdate, Render, EndOfFrame };

class Runtime {
 public:
  Runtime();
  ~Runtime();  // destroys every scene (OnDisable/OnDestroy run)
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The live runtime; throws when there is none (misuse of the frame).
  static Runtime& Instance();
  static Runtime* Current() { return current_; }

  // ---- the end of a run
  // Registers a reset of state that a part of the engine keeps in statics
  // for the running game. Every runtime calls all of them, in registration
  // order, as the last step of its destruction: its scenes are gone and
  // Current() is already null, so a reset must not reach for a runtime;
  // `ended` is the runtime that is going, for state that remembers one.
  // Meant for a namespace-scope initialiser in the file that holds the
  // state; returns true for that use.
  using EndOfRunReset = void (*)(Runtime& ended);
  static bool AtEndOfEveryRun(EndOfRunReset reset);

  // ---- time
  float DeltaTime() const { return deltaTime_; }
  float UnscaledDeltaTime() const { return unscaledDeltaTime_; }
  double Time() const { return time_; }
  double UnscaledTime() const { return unscaledTime_; }
  std::uint64_t FrameCount() const { return frameCount_; }
  float TimeScale() const { return timeScale_; }
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
  // The target frame rate until one is set, and the fixed step without one.
  static constexpr int kDefaultTargetFrameRate = 30;
  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  double FixedStep() const { return targetFrameRate_ > 0 ? 1.0 / targetFrameRate_ : 1.0 / kDefaultTargetFrameRate; }

  // ---- the loop
  // One frame with the given unscaled frame time.
  void Step(double unscaledDelta);
  // `frames` fixed steps of 1 / target frame rate, as fast as the machine goes.
  void RunFrames(int frames);
  // Steps until a quit request or `maxFrames` (< 0: no limit). `pump` runs
  // first each frame and returns false to quit (window closed). With
  // realTime the loop sleeps to hold the target frame rate and feeds the
  // measured frame time; otherwise every frame is one fixed step.
  void Run(const std::function<bool()>& pump, int maxFrames, bool realTime);
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  // The run cannot go on (a screen it cannot do without is damaged, the
  // configuration lacks what the game needs): the line is logged once as an
  // error (the log reaches standard error at every console level), a quit is
  // requested and ExitCode() turns non-zero. Later failures of the same run
  // are logged as errors but keep the first line, the one that stopped it.
  void Fail(std::string line);
  bool Failed() const { return exitCode_ != 0; }
  // The first failure's line; empty while the run has not failed. A window
  // shows it before the program exits.
  const std::string& FailureLine() const { return failureLine_; }
  // 0 for a run that has not failed, 1 after Fail.
  int ExitCode() const { return exitCode_; }
  // Application quit: OnApplicationQuit on every live component, once.
  void NotifyQuit();

  // ---- services and deferred work
  int AddFrameHook(FramePhase phase, std::function<void()> fn, int order = 0);
  void RemoveFrameHook(int id);
  void CallNextFrame(std::function<void()> fn);
  // Thread-safe: queued work runs at the start of the next frame on the main thread.
  void Post(std::function<void()> fn);
  // Calls fn after `seconds` of scaled time; skipped if `host` dies first.
  void Invoke(std::function<void()> fn, float seconds, Ref<Component> host = nullptr);

  // ---- scenes
  Scene& ActiveScene();
  Scene& KeptScene() { return *kept_; }
  std::vector<Scene*> LoadedScenes() const;
  // An empty scene that becomes the active one.
  Scene& CreateScene(std::string_view name);
  using SceneBuilder = std::function<void(Scene&)>;
  void RegisterScene(std::string_view name, SceneBuilder builder);
  // Last resort for scene names with no builder (saved object trees in bundles).
  void SetSceneSource(std::function<bool(std::string_view, Scene&)> source) { sceneSource_ = std::move(source); }
  bool HasScene(std::string_view name) const;
  // Loads now: Single replaces every scene but the kept one. Null on failure.
  Scene* LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  // Loads at the start of the next frame.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

  // ---- routines
  RoutineHandle StartRoutine(Component* host, Routine routine);
  void StopRoutines(Component* host);
  std::size_t RoutineCount() const { return routines_.size(); }

  // Number of components taking part in Update (for benchmarks and tests).
  std::size_t UpdateListSize() const;

 private:
  friend class GameObject;
  friend class Component;

  enum Hook { kUpdate = 0, kLate = 1, kFixed = 2, kGui = 3 };
  struct FrameHook {
    int id;
    FramePhase phase;
    int order;
    std::function<void()> fn;
    bool removed = false;
  };
  struct Timed {
    double remaining;
    std::function<void()> fn;
    Ref<Component> host;
    bool hasHost;
  };
  struct DelayedDestroy {
    double remaining;
    Ref<GameObject> object;
    Ref<Component> component;
  };

  void RunHooks(FramePhase phase);
  void RunStartQueue();
  void RunList(Hook hook);
  void CompactLists();
  void StepRoutines(bool endOfFrame);
  void ResumeRoutine(detail::RoutineState& s);
  void RunTimers();
  void RunDestroyQueue();

  // Called by objects and components.
  void OnComponentEnabled(Component* c);
  void OnComponentDisabled(Component* c);
  void ListAdd(Hook hook, Component* c);
  void ListRemove(Hook hook, Component* c);
  void QueueDestroy(GameObject* o, float delay);
  void QueueDestroy(Component* c, float delay);
  bool BuildScene(std::string_view name, Scene& scene);
  void UnloadScene(Scene* scene);

  static inline Runtime* current_ = nullptr;

  float deltaTime_ = 0, unscaledDeltaTime_ = 0;
  double time_ = 0, unscaledTime_ = 0;
  std::uint64_t frameCount_ = 0;
  float timeScale_ = 1;
  int targetFrameRate_ = kDefaultTargetFrameRate;
  bool quitRequested_ = false;
  bool quitNotified_ = false;
  int exitCode_ = 0;
  std::string failureLine_;
  bool inStep_ = false;

  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded scenes; index 0 is the kept scene
  Scene* kept_ = nullptr;
  Scene* active_ = nullptr;
  std::unordered_map<std::string, SceneBuilder> builders_;
  std::function<bool(std::string_view, Scene&)> sceneSource_;
  struct PendingLoad {
    std::string name;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
  };
  std::vector<PendingLoad> pendingLoads_;

  std::vector<FrameHook> hooks_;
  std::vector<FrameHook> addedHooks_;  // added while hooks run; they join after
  int nextHookId_ = 1;
  int runningHooks_ = 0;
  bool hooksDirty_ = false;
  void InsertHook(FrameHook h);

  std::vector<Component*> lists_[4];
  bool listDirty_[4] = {false, false, false, false};
  int iterating_[4] = {0, 0, 0, 0};
  std::vector<Ref<Component>> startQueue_;

  std::vector<std::shared_ptr<detail::RoutineState>> routines_;

  std::vector<std::function<void()>> nextFrame_;
  std::vector<Timed> timers_;
  std::vector<Ref<GameObject>> destroyObjects_;
  std::vector<Ref<Component>> destroyComponents_;
  std::vector<DelayedDestroy> delayedDestroys_;

  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
};

// Shorthands for the running runtime's clock.
namespace Time {
inline float DeltaTime() { return Runtime::Current() ? Runtime::Current()->DeltaTime() : 0.0f; }
inline float UnscaledDeltaTime() { return Runtime::Current() ? Runtime::Current()->UnscaledDeltaTime() : 0.0f; }
inline double Now() { return Runtime::Current() ? Runtime::Current()->Time() : 0.0; }
inline double UnscaledNow() { return Runtime::Current() ? Runtime::Current()->UnscaledTime() : 0.0; }
inline std::uint64_t FrameCount() { return Runtime::Current() ? Runtime::Current()->FrameCount() : 0; }
inline float TimeScale() { return Runtime::Current() ? Runtime::Current()->TimeScale() : 1.0f; }
}  // namespace Time

}  // namespace engine
