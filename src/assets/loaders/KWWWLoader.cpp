/*
 * Fetches files by url for loaders, with a limit on how many fetches run at once. Init puts the
 * loader on a shared stack and makes sure a monitor routine is running; the monitor takes loaders
 * off the back and starts a CoLoad for each while places are free. CoLoad polls the request, gives
 * its place back and finishes the loader with the request, or with null on failure or early
 * disposal. The stack, the running count and the finish callback are shared by all loaders of this
 * type.
 */
#include "src/assets/loaders/KWWWLoader.h"

#include <vector>

#include "engine/core/Routine.h"
#include "engine/platform/File.h"
#include "engine/platform/FileRequest.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/Log.h"

namespace avg {
namespace {

struct FetchQueue {
  std::vector<std::shared_ptr<KWWWLoader>> waiting;  // a stack: the back starts first
  engine::RoutineHandle monitor;
  int loadingCount = 0;
  std::function<void(const std::string&)> finishCallback;
};

FetchQueue& Queue() {
  // Allocated once and not destroyed, so a FetchSlot that ends during program exit can still lower
  // the count.
  static FetchQueue* queue = new FetchQueue();
  return *queue;
}

// Counts one running fetch for as long as it lives, so a fetch whose routine
// ends early (its host went away) frees its place.
class FetchSlot {
 public:
  FetchSlot() { ++Queue().loadingCount; }
  ~FetchSlot() { Leave(); }
  FetchSlot(const FetchSlot&) = delete;
  FetchSlot& operator=(const FetchSlot&) = delete;
  // Can be called twice: the flag makes the destructor's call do nothing after an early Leave, so
  // one fetch lowers the count once.
  void Leave() {
    if (held_) --Queue().loadingCount;
    held_ = false;
  }

 private:
  bool held_ = true;
};

}  // namespace

KWWWLoader* KWWWLoader::Load(std::string_view url, LoaderDelgate callback) {
  return AutoNew<KWWWLoader>(url, std::move(callback));
}

int KWWWLoader::WWWLoadingCount() { return Queue().loadingCount; }

// Leaves loadingCount alone: fetches still running lower it through their own slots, and zeroing
// it here would let it fall below zero.
void KWWWLoader::ResetQueue() {
  FetchQueue& q = Queue();
  q.waiting.clear();
  q.monitor.Stop();
  q.monitor = engine::RoutineHandle();
  q.finishCallback = nullptr;
}

void KWWWLoader::SetWWWFinishCallback(std::function<void(const std::string&)> callback) {
  Queue().finishCallback = std::move(callback);
}

void KWWWLoader::Init(std::string_view url) {
  AbstractResourceLoader::Init(url);
  FetchQueue& q = Queue();
  // Pushed before the monitor starts, because a monitor that finds the stack empty ends at once.
  q.waiting.push_back(Self<KWWWLoader>());
  // The monitor ends once the stack is empty; the next fetch starts a new one.
  if (!q.monitor.Running()) q.monitor = KResourceModule::Instance()->StartRoutine(Monitor());
}

engine::Routine KWWWLoader::Monitor() {
  FetchQueue& q = Queue();
  while (!q.waiting.empty()) {
    if (q.loadingCount >= MAX_WWW_COUNT) {
      co_await engine::NextFrame{};
      continue;
    }
    std::shared_ptr<KWWWLoader> loader = std::move(q.waiting.back());
    q.waiting.pop_back();
    // Copied before the call below, where the loader is moved from; arguments have no fixed order,
    // so reading the url there could use an emptied pointer.
    std::string url = loader->Url();
    StartRoutine(CoLoad(std::move(loader), std::move(url)));
  }
}

engine::Routine KWWWLoader::CoLoad(std::shared_ptr<KWWWLoader> self, std::string url) {
  KResourceModule::LogRequest("WWW", url);
  const double start = RealTime();
  std::shared_ptr<engine::FileRequest> request = engine::FileRequest::Start(url);
  self->_request = request;
  self->_beginLoadTime = FrameTime();
  FetchSlot slot;
  while (!request->IsDone()) {
    self->SetProgress(request->Progress());
    co_await engine::NextFrame{};
  }
  // Waits a frame even when the request was done at once, so the loader does not finish inside the
  // call that started the fetch.
  co_await engine::NextFrame{};
  // Frees the place before the callbacks run, so they see a count without this fetch.
  slot.Leave();
  self->SetProgress(1);
  if (self->IsReadyDisposed()) {
    Log::Error("[KWWWLoader]Too early release: {0}", url);
    self->OnFinish(nullptr);
  } else if (request->Ok()) {
    KResourceModule::LogLoadTime("WWW", url, start);
    // The shared callback hears of the url before the loader's own finish, and only for successful
    // fetches.
    if (Queue().finishCallback) Queue().finishCallback(url);
    self->SetDesc(engine::Format("{0}K", static_cast<double>(request->Bytes().size()) / 1024.0));
    self->OnFinish(ResourceObject::Request(request));
  } else {
    const std::string_view protocol = KResourceModule::FileProtocol();
    if (url.starts_with(protocol)) {
      std::string path = url.substr(protocol.size());
      Log::Error("File {0} Exist State: {1}", path, engine::File::Exists(path));
    }
    Log::Error("[KWWWLoader:Error]{0} {1}", request->Error(), url);
    self->OnFinish(nullptr);
  }
}

void KWWWLoader::OnFinish(ResourceObject resultObj) {
  // Stamped before the base class takes the result, so LoadSpeed has both ends of its span by
  // then.
  _finishLoadTime = FrameTime();
  AbstractResourceLoader::OnFinish(std::move(resultObj));
}

// Drops only this loader's share of the request; Size and LoadSpeed give 0 afterwards.
void KWWWLoader::DoDispose() { _request.reset(); }

std::size_t KWWWLoader::Size() const { return _request ? _request->Bytes().size() : 0; }

double KWWWLoader::LoadSpeed() const {
  if (!IsCompleted()) return 0;
  double seconds = _finishLoadTime - _beginLoadTime;
  // Bytes per second: 2048 bytes in 0.5 s give 4096. A span of zero gives 0 instead of a division
  // by zero.
  return seconds > 0 ? static_cast<double>(Size()) / seconds : 0;
}

}  // namespace avg
