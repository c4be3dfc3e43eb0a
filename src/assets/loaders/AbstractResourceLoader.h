#pragma once
// Base of every loader (bundles, assets, packed files, fetches). One loader
// per kind and key (its Url) lives in the pool, created and initialised on
// the first request; every request raises its reference count and every
// Release lowers it. Callbacks fire once the load has ended, or at once when
// it already has. A loader whose count falls to zero waits among the unused
// loaders until the next collection disposes it, unless it is requested
// again first: then it is revived with its result intact.
//
// Memory: a pooled loader owns itself until it is disposed; a disposed
// loader is freed on the resource module's next frame, and a routine that is
// still loading keeps its loader alive until it ends. So a loader pointer
// stays valid for the rest of the frame in which the loader was disposed.
//
// The pools are process-wide and belong to the main scene: when it ends,
// its state component (src/frame MainSceneState) calls ResetPools, which
// disposes every loader still alive, so the next main scene finds them empty.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "src/assets/loaders/IAsyncObject.h"
#include "src/assets/loaders/ResourceObject.h"

namespace engine { class Routine; }

namespace avg {

class KResourceModule;

// The completion callback of a loader.
using LoaderDelgate = std::function<void(bool isOk, const ResourceObject& resultObject)>;

class AbstractResourceLoader : public engine::Identity,
                               public IAsyncObject,
                               public std::enable_shared_from_this<AbstractResourceLoader> {
 public:
  struct UrlHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
  };
  // The loaders of one kind by Url.
  using LoaderDict = std::unordered_map<std::string, AbstractResourceLoader*, UrlHash, std::equal_to<>>;

  // Seconds a loader must have been unused before a collection disposes it.
  static constexpr float LoaderDisposeTime = 0;

  // The one way loaders are made. A pooled loader of kind T under `url` is
  // shared (no second Init); with forceCreateNew a new loader is made that
  // the pool does not know. The caller gets one reference.
  template <typename T, typename... Args>
  static T* AutoNew(std::string_view url, LoaderDelgate callback = nullptr, bool forceCreateNew = false,
                    Args&&... initArgs);

  // Number of pooled loaders of kind T.
  template <typename T>
  static int GetCount() {
    return static_cast<int>(GetTypeDict<T>().size());
  }
  // Pooled loader of kind T under `url`, or null (does not count as a request).
  template <typename T>
  static T* Find(std::string_view url) {
    auto& dict = GetTypeDict<T>();
    auto it = dict.find(url);
    return it == dict.end() ? nullptr : static_cast<T*>(it->second);
  }

  // The periodic collection: collects when none ran yet or GcIntervalTime
  // has passed since the last.
  static void CheckGcCollect();
  // Disposes every unused loader; gives the number disposed.
  static std::size_t DoGarbageCollect();
  static std::size_t UnUsesLoadersCount();
  // Loaders alive, pooled or not (made with forceCreateNew), not yet disposed.
  static std::size_t LiveLoadersCount();
  // Disposes every live loader whatever its count (what they loaded is
  // freed), frees them and restarts the collection clock. For the end of the
  // main scene, once nothing that holds a loader is left.
  static void ResetPools();
  // 5 seconds in a debug build, 10 otherwise.
  static float GcIntervalTime();

  ~AbstractResourceLoader() override;
  AbstractResourceLoader(const AbstractResourceLoader&) = delete;
  AbstractResourceLoader& operator=(const AbstractResourceLoader&) = delete;

  // IAsyncObject
  ResourceObject AsyncResult() const override { return _resultObject; }
  bool IsCompleted() const override { return _isCompleted; }
  bool IsError() const override { return _isError; }
  std::optional<std::string> AsyncMessage() const override { return std::nullopt; }
  bool IsSuccess() const override { return !_isError && !_resultObject.IsNull() && !_isReadyDisposed; }

  const ResourceObject& ResultObject() const { return _resultObject; }
  virtual float Progress() const { return _progress; }
  virtual void SetProgress(float progress) { _progress = progress; }
  virtual const std::string& Desc() const { return _desc; }
  virtual void SetDesc(std::string desc);

  const std::string& Url() const { return _url; }
  int RefCount() const { return _refCount; }
  bool IsForceNew() const { return _isForceNew; }
  bool IsReadyDisposed() const { return _isReadyDisposed; }
  float InitTiming() const { return _initTiming; }
  float FinishTiming() const { return _finishTiming; }
  float FinishUsedTime() const { return _isCompleted ? _finishTiming - _initTiming : -1; }
  std::string_view KindName() const { return _kindName; }

  // Raised at the start of Dispose; raised whenever Desc is set.
  std::function<void()> DisposeEvent;
  std::function<void(const std::string&)> SetDescEvent;

  void AddCallback(LoaderDelgate callback);
  // Gives one reference back; with `now` the resource module collects at once.
  virtual void Release(bool now);
  virtual void Release();
  virtual void Revive() { _isReadyDisposed = false; }
  // Leaves the pool and frees what the loader loaded (when it completed).
  void Dispose();
  // Disposes regardless of the count; does nothing once the application quits.
  virtual void ForceDispose();
  void OnApplicationQuit() { _isQuitApplication = true; }

 protected:
  AbstractResourceLoader() = default;

  // Every kind's Init calls this first.
  void Init(std::string_view url);
  // Called once when the load has ended; null for a failure.
  virtual void OnFinish(ResourceObject resultObj);
  void DoCallback(bool isOk, const ResourceObject& resultObj);
  virtual void OnReadyDisposed() {}
  virtual void DoDispose() {}

  // Shared ownership for routines, so that a loader disposed while its
  // routine still runs lives until the routine ends.
  template <typename T>
  std::shared_ptr<T> Self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  // Starts a routine on the resource module's object.
  static void StartRoutine(engine::Routine routine);
  // Frame time (scaled, seconds since start) and real time since start.
  static double FrameTime();
  static double RealTime();

 private:
  friend class KResourceModule;

  template <typename T>
  static LoaderDict& GetTypeDict() {
    static LoaderDict* dict = NewTypeDict();
    return *dict;
  }
  static LoaderDict* NewTypeDict();
  static void LogEmptyUrl(std::string_view kind);
  static void LogBadRefCount();
  // Takes ownership of a new loader and enters it in `dict` (null: not pooled).
  static void Adopt(std::shared_ptr<AbstractResourceLoader> loader, std::string_view kind, std::string_view url,
                    LoaderDict* dict);
  // Steps of a request after the loader is found or made.
  AbstractResourceLoader* Acquire(LoaderDelgate callback);
  // Frees the loaders disposed so far (the resource module, at frame start).
  static void FreeDisposed();
  // A new run of the frame: the first periodic check collects again.
  static void ResetGcClock();
  std::string Text() const;

  std::vector<LoaderDelgate> _afterFinishedCallbacks;
  ResourceObject _resultObject;
  bool _isCompleted = false;
  bool _isError = false;
  bool _isQuitApplication = false;
  bool _isForceNew = false;
  bool _isReadyDisposed = false;
  // Finished while nobody held it: the result went to nobody, so a later
  // request starts over with a fresh loader instead of reviving this one.
  bool _finishedUnused = false;
  bool _disposed = false;
  float _initTiming = -1;
  float _finishTiming = -1;
  int _refCount = 0;
  std::string _url;
  float _progress = 0;
  std::string _desc;

  std::string_view _kindName;
  LoaderDict* _typeDict = nullptr;
  std::shared_ptr<AbstractResourceLoader> _self;
};

template <typename T, typename... Args>
T* AbstractResourceLoader::AutoNew(std::string_view url, LoaderDelgate callback, bool forceCreateNew,
                                   Args&&... initArgs) {
  LoaderDict& dict = GetTypeDict<T>();
  if (url.empty()) LogEmptyUrl(T::kKindName);
  T* loader = nullptr;
  if (!forceCreateNew) {
    auto it = dict.find(url);
    if (it != dict.end()) {
      loader = static_cast<T*>(it->second);
      if (loader->_refCount < 0) LogBadRefCount();
      if (loader->_finishedUnused) {
        loader->Dispose();
        loader = nullptr;
      }
    }
  }
  if (!loader) {
    std::shared_ptr<T> made(new T());
    loader = made.get();
    Adopt(std::move(made), T::kKindName, url, forceCreateNew ? nullptr : &dict);
    loader->_isForceNew = forceCreateNew;
    loader->Init(url, std::forward<Args>(initArgs)...);
  }
  return static_cast<T*>(loader->Acquire(std::move(callback)));
}

}  // namespace avg
