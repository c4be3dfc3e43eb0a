#include "src/assets/loaders/AbstractResourceLoader.h"

#include <exception>
#include <unordered_set>

#include "engine/core/Guard.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/Log.h"

namespace avg {
namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

// Shared by every loader kind. Made once and never destroyed, so loaders
// still alive when the program ends stay reachable.
struct LoaderTables {
  double lastGcTime = -1;
  // Loaders whose count reached zero, with the frame time when it did.
  std::unordered_map<AbstractResourceLoader*, double> unUsesLoaders;
  // Disposed loaders waiting to be freed at the start of the next frame.
  std::vector<std::shared_ptr<AbstractResourceLoader>> disposed;
  // Every loader that owns itself, pooled or not, until it is disposed.
  std::unordered_set<AbstractResourceLoader*> live;
};

LoaderTables& Tables() {
  static LoaderTables* tables = new LoaderTables();
  return *tables;
}

}  // namespace

AbstractResourceLoader::~AbstractResourceLoader() = default;

AbstractResourceLoader::LoaderDict* AbstractResourceLoader::NewTypeDict() { return new LoaderDict(); }

void AbstractResourceLoader::LogEmptyUrl(std::string_view kind) { Log::Error("[{0}:AutoNew]url为空", kind); }

void AbstractResourceLoader::LogBadRefCount() { Log::Error("Error RefCount!"); }

void AbstractResourceLoader::Adopt(std::shared_ptr<AbstractResourceLoader> loader, std::string_view kind,
                                   std::string_view url, LoaderDict* dict) {
  loader->_kindName = kind;
  loader->_typeDict = dict;
  if (dict) (*dict)[std::string(url)] = loader.get();
  Tables().live.insert(loader.get());
  loader->_self = std::move(loader);
}

AbstractResourceLoader* AbstractResourceLoader::Acquire(LoaderDelgate callback) {
  ++_refCount;
  auto& unused = Tables().unUsesLoaders;
  if (!unused.empty()) {
    auto it = unused.find(this);
    if (it != unused.end()) {
      unused.erase(it);
      Revive();
    }
  }
  AddCallback(std::move(callback));
  return this;
}

double AbstractResourceLoader::FrameTime() {
  engine::Runtime* rt = engine::Runtime::Current();
  return rt ? rt->Time() : 0;
}

double AbstractResourceLoader::RealTime() {
  engine::Runtime* rt = engine::Runtime::Current();
  return rt ? rt->UnscaledTime() : 0;
}

void AbstractResourceLoader::StartRoutine(engine::Routine routine) {
  KResourceModule::Instance()->StartRoutine(std::move(routine));
}

void AbstractResourceLoader::Init(std::string_view url) {
  _initTiming = static_cast<float>(RealTime());
  _resultObject = nullptr;
  _isReadyDisposed = false;
  _isError = false;
  _isCompleted = false;
  _url = std::string(url);
  SetProgress(0);
}

void AbstractResourceLoader::SetDesc(std::string desc) {
  _desc = std::move(desc);
  if (SetDescEvent) SetDescEvent(_desc);
}

void AbstractResourceLoader::AddCallback(LoaderDelgate callback) {
  if (!callback) return;
  if (_isCompleted) {
    if (_resultObject.IsNull()) Log::Warning("Null ResultAsset {0}", _url);
    ResourceObject result = _resultObject;
    engine::Guarded("loader callback", [&] { callback(!result.IsNull(), result); });
  } else {
    _afterFinishedCallbacks.push_back(std::move(callback));
  }
}

void AbstractResourceLoader::DoCallback(bool isOk, const ResourceObject& resultObj) {
  // Taken first: a callback may add another (answered at once, the load has ended).
  std::vector<LoaderDelgate> callbacks = std::move(_afterFinishedCallbacks);
  _afterFinishedCallbacks.clear();
  for (auto& callback : callbacks) engine::Guarded("loader callback", [&] { callback(isOk, resultObj); });
}

void AbstractResourceLoader::OnFinish(ResourceObject resultObj) {
  _resultObject = std::move(resultObj);
  ResourceObject handed = _isReadyDisposed ? ResourceObject() : _resultObject;
  _finishTiming = static_cast<float>(RealTime());
  SetProgress(1);
  _isError = handed.IsNull();
  _isCompleted = true;
  if (_isReadyDisposed) _finishedUnused = true;
  DoCallback(IsSuccess(), handed);
  if (_isReadyDisposed) Log::Trace("[BaseResourceLoader:OnFinish]时，准备Disposed {0}", _url);
  // Disposed while it was still loading: free what it loaded now, or nobody will.
  if (_disposed) DoDispose();
}

std::string AbstractResourceLoader::Text() const { return engine::Format("{0}({1})", _kindName, _url); }

void AbstractResourceLoader::Release() {
  if (_isReadyDisposed && kDebugBuild) Log::Warning("[{0}]Too many dipose! {1}, Count: {2}", _kindName, _url, _refCount);
  // A disposed loader has left every table; it must not enter them again.
  if (_disposed) return;
  --_refCount;
  if (_refCount > 0) return;
  auto& unused = Tables().unUsesLoaders;
  if (kDebugBuild) {
    if (_refCount < 0) {
      Log::Error("[{3}]RefCount< 0, {0} : {1}, NowRefCount: {2}, Will be fix to 0", _kindName, _url, _refCount,
                 engine::Format("avg::{0}", _kindName));
      _refCount = 0;
    }
    if (unused.contains(this)) Log::Error("[{1}]UnUsesLoader exists: {0}", Text(), _kindName);
  }
  unused[this] = FrameTime();
  _isReadyDisposed = true;
  OnReadyDisposed();
}

void AbstractResourceLoader::Release(bool now) {
  Release();
  if (now) KResourceModule::Collect();
}

void AbstractResourceLoader::Dispose() {
  if (_disposed) return;
  _disposed = true;
  if (DisposeEvent) engine::Guarded("loader dispose event", DisposeEvent);
  Tables().unUsesLoaders.erase(this);
  Tables().live.erase(this);
  if (!_isForceNew) {
    bool removed = false;
    if (_typeDict) {
      auto it = _typeDict->find(_url);
      if (it != _typeDict->end() && it->second == this) {
        _typeDict->erase(it);
        removed = true;
      }
    }
    if (!removed) Log::Warning("[{0}:Dispose]No Url: {1}, Cur RefCount: {2}", _kindName, _url, _refCount);
  }
  // Freed on the next frame, also when the subclass's disposal throws.
  if (_self) Tables().disposed.push_back(std::move(_self));
  if (_isCompleted) DoDispose();
}

void AbstractResourceLoader::ForceDispose() {
  if (_isQuitApplication) return;
  if (_refCount != 1)
    Log::Warning("[ForceDisose]Use force dispose to dispose loader, recommend this loader RefCount == 1");
  Dispose();
}

float AbstractResourceLoader::GcIntervalTime() { return kDebugBuild ? 5.0f : 10.0f; }

std::size_t AbstractResourceLoader::UnUsesLoadersCount() { return Tables().unUsesLoaders.size(); }

void AbstractResourceLoader::CheckGcCollect() {
  LoaderTables& t = Tables();
  double now = FrameTime();
  if (t.lastGcTime == -1 || now - t.lastGcTime >= GcIntervalTime()) {
    DoGarbageCollect();
    t.lastGcTime = now;
  }
}

std::size_t AbstractResourceLoader::DoGarbageCollect() {
  LoaderTables& t = Tables();
  if (t.unUsesLoaders.empty()) return 0;
  const double now = FrameTime();
  // A list of this collection's own: a disposal may start another collection.
  std::vector<std::shared_ptr<AbstractResourceLoader>> toRemove;
  toRemove.reserve(t.unUsesLoaders.size());
  for (const auto& [loader, since] : t.unUsesLoaders)
    // A time ahead of now comes from an earlier run of the frame clock.
    if (now - since >= LoaderDisposeTime || since > now) toRemove.push_back(loader->shared_from_this());
  std::size_t disposed = 0;
  for (std::size_t i = toRemove.size(); i-- > 0;) {
    std::shared_ptr<AbstractResourceLoader> loader = std::move(toRemove[i]);
    toRemove.pop_back();
    try {
      // Skipped when an earlier disposal revived or disposed it.
      if (t.unUsesLoaders.erase(loader.get()) == 0) continue;
      loader->Dispose();
      ++disposed;
    } catch (const std::exception& e) {
      Log::LogException(e);
    }
  }
  return disposed;
}

void AbstractResourceLoader::FreeDisposed() {
  LoaderTables& t = Tables();
  while (!t.disposed.empty()) {
    // Freeing may dispose nothing new, but be safe against it anyway.
    std::vector<std::shared_ptr<AbstractResourceLoader>> batch = std::move(t.disposed);
    t.disposed.clear();
    batch.clear();
  }
}

void AbstractResourceLoader::ResetGcClock() { Tables().lastGcTime = -1; }

std::size_t AbstractResourceLoader::LiveLoadersCount() { return Tables().live.size(); }

void AbstractResourceLoader::ResetPools() {
  LoaderTables& t = Tables();
  // A disposal gives back the loaders it holds (a bundle's dependencies);
  // those are disposed in the same sweep or the next.
  for (int round = 0; round < 16 && !t.live.empty(); ++round) {
    std::vector<std::shared_ptr<AbstractResourceLoader>> all;
    all.reserve(t.live.size());
    for (AbstractResourceLoader* loader : t.live) all.push_back(loader->shared_from_this());
    for (auto& loader : all) {
      try {
        loader->Dispose();
      } catch (const std::exception& e) {
        Log::LogException(e);
      }
    }
  }
  if (!t.live.empty()) Log::Error("[ResetPools]{0} loaders are still alive", t.live.size());
  t.unUsesLoaders.clear();
  t.lastGcTime = -1;
  FreeDisposed();
}

}  // namespace avg
