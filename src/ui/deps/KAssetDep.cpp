/*
 * Drives the loading of one asset for a component and tells others when it is done. Awake,
 * OnEnable, OnDisable and WaitDep enter Init if it has not run yet; Init calls the subclass's
 * DoProcess and starts CustomUpdate on a host outside the object. OnFinishLoadDependencies marks
 * the end, and CustomUpdate hands the result to the queued callbacks when it next looks. Instances
 * share the registry list, the two event lists, the quit flag and the slot through which Create
 * passes values to the constructor.
 */
#include "src/ui/deps/KAssetDep.h"

#include <utility>

#include "engine/assets/Asset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/AppEngine.h"
#include "src/core/Log.h"

namespace avg {

KAssetDep::PendingSetUp& KAssetDep::Pending() {
  static PendingSetUp pending;
  return pending;
}
std::vector<KAssetDep::DepEvent>& KAssetDep::BeforeEvent() {
  static std::vector<DepEvent> e;
  return e;
}
std::vector<KAssetDep::DepEvent>& KAssetDep::FinishEvent() {
  static std::vector<DepEvent> e;
  return e;
}
std::list<KAssetDep*>& KAssetDep::AssetDepsContainer() {
  static std::list<KAssetDep*> list;
  return list;
}
bool& KAssetDep::IsQuitApplication() {
  static bool quit = false;
  return quit;
}
std::size_t KAssetDep::ContainerCount() { return AssetDepsContainer().size(); }

// The registry list, the quit flag and the events are the run's.
const bool KAssetDep::resetWithEachRun_ = engine::Runtime::AtEndOfEveryRun([](engine::Runtime&) {
  AssetDepsContainer().clear();
  IsQuitApplication() = false;
  // Handlers added with AddBeforeEvent or AddFinishEvent last for one run and must be added again
  // for the next.
  BeforeEvent().clear();
  FinishEvent().clear();
});

KAssetDep::KAssetDep() {
  PendingSetUp& p = Pending();
  if (p.set) {
    DependencyComponent = p.dependency;
    ResourcePath = p.path;
    // Emptied at once so that another KAssetDep built during the same Create does not take these
    // values too.
    p = PendingSetUp{};
  }
}

void KAssetDep::LoadFields(const engine::TemplateFields& f) {
  if (auto* c = f.ComponentRef<engine::Component>("DependencyComponent")) DependencyComponent = c;
  ResourcePath = f.String("ResourcePath", ResourcePath);
}

void KAssetDep::OnCloned(const engine::CloneMap& map) { DependencyComponent = map.Map(DependencyComponent); }

void KAssetDep::LogDuplicate() const {
  Log::Plain::Warning("[KAssetDep.Create]Duplicate Component <" + TypeName() + "> found: " +
                      (DependencyComponent ? DependencyComponent->TypeName() : std::string("null")) +
                      ", please use `KDepCollectInfoCaching`");
}

void KAssetDep::Awake() {
  if (!_NewIsInit) Init();
}
void KAssetDep::OnEnable() {
  if (!_NewIsInit) Init();
}
// Loading starts even if being disabled is the first thing that happens to the component; after
// ClearAndReset, this or OnEnable loads it again.
void KAssetDep::OnDisable() {
  if (!_NewIsInit) Init();
}

engine::Component* KAssetDep::RoutineHost() {
  if (AppEngine* e = AppEngine::EngineInstance()) return e;
  return KResourceModule::Instance();
}

void KAssetDep::Init() {
  if (!registered_) {
    AssetDepsContainer().push_back(this);
    // A list iterator stays valid while other entries come and go, so OnDestroy can remove this
    // one without a search.
    _assetDepContainerNode = std::prev(AssetDepsContainer().end());
    registered_ = true;
  }
  _NewIsInit = true;
  if (IsFinishDependency) return;
  if (!DependencyComponent) DependencyComponent = FindDependency();
  for (const DepEvent& e : std::vector<DepEvent>(BeforeEvent()))
    if (e) e(this);
  // Must come before DoProcess: a load that finishes inside that call sets the flag to true, and
  // it has to stay so.
  IsFinishDependency = false;
  DoProcess(ResourcePath);
  // After ClearAndReset the earlier wait may still be running; it is stopped so that one routine
  // alone empties the queue.
  if (ExistCustomUpdate.Running()) {
    ExistCustomUpdate.Stop();
    ExistCustomUpdate = {};
    Log::Plain::Warning("[ExistCustomUpdate != null");
  }
  // The host outlives a disabled dependency, so its callbacks still arrive.
  if ((updateHost_ = RoutineHost())) ExistCustomUpdate = updateHost_->StartRoutine(CustomUpdate());
}

engine::Routine KAssetDep::CustomUpdate() {
  engine::Ref<KAssetDep> self(this);
  const double start = engine::Runtime::Current() ? engine::Runtime::Current()->Time() : 0;
  while (true) {
    KAssetDep* dep = self.Get();
    if (!dep) co_return;
    if (dep->IsFinishDependency) {
      while (!dep->LoadedDependenciesCallback.empty()) {
        // Taken off the queue before the call, and self is checked after it, since a callback may
        // destroy the component.
        FinishCallback cb = std::move(dep->LoadedDependenciesCallback.front());
        dep->LoadedDependenciesCallback.pop_front();
        if (cb) cb(dep, dep->DependencyObject);
        if (!self.Get()) co_return;
      }
      dep->ExistCustomUpdate = {};
      co_return;
    }
    const double now = engine::Runtime::Current() ? engine::Runtime::Current()->Time() : 0;
    if (now - start > 10) Log::Plain::Info("超过10秒未完成的依赖资源: " + dep->Owner().Name());
    co_await engine::NextFrame{};
  }
}

void KAssetDep::AddFinishCallback(FinishCallback callback) {
  if (IsFinishDependency) {
    if (callback) callback(this, DependencyObject);
    return;
  }
  LoadedDependenciesCallback.push_back(std::move(callback));
}

// A missing result is logged yet counts as finished, so a failed load does not hold up those who
// wait.
void KAssetDep::OnFinishLoadDependencies(std::any obj) {
  IsFinishDependency = true;
  if (IsDestroy) return;
  DependencyObject = std::move(obj);
  if (!DependencyObject.has_value()) Log::Plain::Error("[OnFinishLoadDependencies]Null ResultObject: " + ResourcePath);
  for (const DepEvent& e : std::vector<DepEvent>(FinishEvent()))
    if (e) e(this);
}

// Keeps the place in the registry, ResourcePath and the queued callbacks; the next Init loads
// again and serves them.
void KAssetDep::ClearAndReset() {
  _NewIsInit = false;
  IsFinishDependency = false;
  DisposeAllLoaders();
}

void KAssetDep::DisposeAllLoaders() {
  // The member list is emptied before the releases, so a call back into this method finds nothing
  // to release twice.
  std::vector<engine::Ref<AbstractResourceLoader>> loaders = std::move(ResourceLoaders);
  ResourceLoaders.clear();
  for (const auto& ref : loaders)
    if (AbstractResourceLoader* l = ref.Get()) l->Release();
}

void KAssetDep::OnApplicationQuit() { IsQuitApplication() = true; }

void KAssetDep::OnDestroy() {
  IsDestroy = true;
  // At quit the loaders and the registry entry are left alone; the end-of-run hook clears the
  // registry.
  if (IsQuitApplication()) return;
  if (ExistCustomUpdate.Running()) ExistCustomUpdate.Stop();
  ExistCustomUpdate = {};
  if (registered_) {
    AssetDepsContainer().erase(_assetDepContainerNode);
    registered_ = false;
  }
  DisposeAllLoaders();
}

void KAssetDep::LoadAsset(const std::string& path, bool keep, std::function<void(engine::Asset*)> done) {
  engine::Ref<KAssetDep> self(this);
  AssetFileLoader* loader = AssetFileLoader::Load(
      path,
      [done](bool, const ResourceObject& result) {
        // The ok flag is not consulted: a failed load delivers none.
        if (done) done(result.Asset());
      },
      LoaderMode::Async);
  if (loader && keep) ResourceLoaders.emplace_back(loader);
}

void KAssetDep::AssetDepWaiter::OnLoadedDepCallback(KAssetDep*, const std::any&) {
  --count;
  if (count <= 0 && DepCallback) DepCallback();
}

std::shared_ptr<KAssetDep::AssetDepWaiter> KAssetDep::WaitDep(engine::GameObject* obj, std::function<void()> callback) {
  auto waiter = std::make_shared<AssetDepWaiter>();
  waiter->DepCallback = std::move(callback);
  waiter->WaitObject = obj;
  std::vector<KAssetDep*> deps;
  if (obj) deps = obj->GetComponentsInChildren<KAssetDep>(true);
  if (deps.empty()) {
    if (waiter->DepCallback) waiter->DepCallback();
    return waiter;
  }
  // The full count is set before a callback is added, because a finished dependency answers at
  // once: with three of which the first is done, count goes from 3 to 2. Counting up inside the
  // loop would bring it back to 0 at the first one and fire too early.
  waiter->count = static_cast<int>(deps.size());
  for (KAssetDep* d : deps) waiter->AssetDeps.emplace_back(d);
  for (KAssetDep* d : deps) {
    if (!d->_NewIsInit) d->Init();
    // The waiter is kept alive by its pending callbacks.
    d->AddFinishCallback([waiter](KAssetDep* dep, const std::any& o) { waiter->OnLoadedDepCallback(dep, o); });
  }
  return waiter;
}

engine::Routine KAssetDep::CoWaitDep(engine::GameObject* obj) {
  // The flag is shared because the callback can outlive this routine if the routine is stopped.
  auto done = std::make_shared<bool>(false);
  WaitDep(obj, [done] { *done = true; });
  while (!*done) co_await engine::NextFrame{};
}

engine::RoutineHandle KAssetDep::StartCoWaitDep(engine::GameObject* obj) {
  KResourceModule* host = KResourceModule::Instance();
  return host ? host->StartRoutine(CoWaitDep(obj)) : engine::RoutineHandle{};
}

}  // namespace avg
