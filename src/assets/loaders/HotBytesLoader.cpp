/*
 * Loads a file's bytes either directly through LoadSync or by polling a KWWWLoader once per frame,
 * and publishes both outcomes through the base class's OnFinish. The loader keeps its reference on
 * the fetch until DoDispose, unless CoLoad was the sole holder and disposed of it early.
 * TakeBytesAndRelease ends the caller's use of the loader and hands the bytes over.
 */
#include "src/assets/loaders/HotBytesLoader.h"

#include "engine/core/Routine.h"
#include "engine/platform/FileRequest.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/assets/loaders/KWWWLoader.h"
#include "src/core/Log.h"

namespace avg {
namespace {

#ifdef NDEBUG
constexpr bool kDebugBuild = false;
#else
constexpr bool kDebugBuild = true;
#endif

}  // namespace

HotBytesLoader* HotBytesLoader::Load(std::string_view path, LoaderMode loaderMode) {
  return AutoNew<HotBytesLoader>(path, nullptr, false, loaderMode);
}

std::optional<std::vector<std::uint8_t>> HotBytesLoader::LoadSync(std::string_view url) {
  std::optional<std::string> fullPath;
  // Only the InDocument case uses the resolved path; the InApp reader takes the relative url.
  switch (KResourceModule::GetResourceFullPath(url, false, fullPath, true)) {
    case GetResourceFullPathType::InDocument: return KResourceModule::ReadAllBytes(*fullPath);
    case GetResourceFullPathType::InApp: return KResourceModule::LoadSyncFromStreamingAssets(url);
    case GetResourceFullPathType::Invalid: break;
  }
  if (kDebugBuild) Log::Error("[HotBytesLoader]Error Path: {0}", url);
  return std::nullopt;
}

void HotBytesLoader::Init(std::string_view url, LoaderMode loaderMode) {
  AbstractResourceLoader::Init(url);
  _loaderMode = loaderMode;
  // The routine gets its own url string and a shared pointer to this loader, so both stay valid
  // across frames.
  StartRoutine(CoLoad(Self<HotBytesLoader>(), std::string(url), loaderMode));
}

void HotBytesLoader::Finish(std::optional<std::vector<std::uint8_t>> bytes) {
  if (bytes) {
    // Stored before OnFinish, so code reacting to completion already sees Bytes(). An empty file
    // still counts as success; only a missing optional is a failure.
    _bytes = std::make_shared<std::vector<std::uint8_t>>(std::move(*bytes));
    OnFinish(ResourceObject::Bytes(_bytes));
  } else {
    OnFinish(nullptr);
  }
}

engine::Routine HotBytesLoader::CoLoad(std::shared_ptr<HotBytesLoader> self, std::string url, LoaderMode mode) {
  if (mode == LoaderMode::Sync) {
    self->Finish(LoadSync(url));
    co_return;
  }
  if (KResourceModule::GetResourceFullPath(url, true, self->_fullUrl, true) == GetResourceFullPathType::Invalid) {
    if (kDebugBuild) Log::Error("[HotBytesLoader]Error Path: {0}", url);
    self->OnFinish(nullptr);
    co_return;
  }
  KWWWLoader* www = KWWWLoader::Load(*self->_fullUrl);
  // Kept in the field so that DoDispose can give the reference back, also after a failed fetch.
  self->_wwwLoader = www;
  while (!www->IsCompleted()) {
    self->SetProgress(www->Progress());
    co_await engine::NextFrame{};
  }
  engine::FileRequest* request = www->IsSuccess() ? www->Request() : nullptr;
  if (!request) {
    Log::Error("[HotBytesLoader]Error Load WWW: {0}", *self->_fullUrl);
    self->OnFinish(nullptr);
    co_return;
  }
  if (www->RefCount() == 1) {
    // Nobody else holds the fetch: take its bytes instead of copying them and
    // let it go now, so nobody is handed an emptied request.
    std::vector<std::uint8_t> bytes = request->TakeBytes();
    // Cleared before the forced disposal, otherwise DoDispose would release the same fetch again.
    self->_wwwLoader = nullptr;
    www->ForceDispose();
    self->Finish(std::move(bytes));
  } else {
    self->Finish(request->Bytes());
  }
}

std::vector<std::uint8_t> HotBytesLoader::TakeBytesAndRelease() {
  std::vector<std::uint8_t> bytes;
  // With two holders the bytes are copied, so the other one keeps its result. After a failed load
  // the returned vector is empty, just as for an empty file.
  if (RefCount() == 1 && _bytes) {
    bytes = std::move(*_bytes);
    ForceDispose();
    return bytes;
  }
  // Copied before Release, which may give up the last reference.
  if (_bytes) bytes = *_bytes;
  Release();
  return bytes;
}

void HotBytesLoader::DoDispose() {
  if (_wwwLoader) {
    KWWWLoader* www = _wwwLoader;
    _wwwLoader = nullptr;
    www->Release();
  }
}

}  // namespace avg
