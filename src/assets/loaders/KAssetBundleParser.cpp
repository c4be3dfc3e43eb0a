/*
 * Opens asset bundles from bytes or straight from a file and brings each result to one finishing
 * step, OnFinish. A creating call stores the path and callback in a new parser, then starts it.
 * Sync mode finishes inside that call unless a file is asked for later; otherwise a create request
 * is polled once a frame by a routine hosted on KResourceModule. The mode, the byte filter and the
 * priority counter are shared by all parsers, so changing them affects the parsers started
 * afterwards.
 */
#include "src/assets/loaders/KAssetBundleParser.h"

#include "engine/core/Routine.h"
#include "src/assets/loaders/KResourceModule.h"

namespace avg {
namespace {

KAssetBundleParser::BytesFilter& Filter() {
  static KAssetBundleParser::BytesFilter filter = KAssetBundleParser::DefaultParseAb;
  return filter;
}

// Whether the filter is the default one, which leaves the bytes as they are.
bool& DefaultFilter() {
  static bool isDefault = true;
  return isDefault;
}

}  // namespace

const KAssetBundleParser::BytesFilter& KAssetBundleParser::BundleBytesFilter() { return Filter(); }

void KAssetBundleParser::ResetSettings() {
  s_mode = CAssetBundleParserMode::Sync;
  s_autoPriority = 1;
  Filter() = DefaultParseAb;
  DefaultFilter() = true;
}

void KAssetBundleParser::SetBundleBytesFilter(BytesFilter filter) {
  // Tested before the next line moves the filter away. An empty function means a return to the
  // default, which lets OpensFiles answer true again.
  DefaultFilter() = !filter;
  Filter() = filter ? std::move(filter) : BytesFilter(DefaultParseAb);
}

bool KAssetBundleParser::OpensFiles() { return DefaultFilter(); }

KAssetBundleParser::Bytes KAssetBundleParser::DefaultParseAb(const std::string&, Bytes bytes) { return bytes; }

std::shared_ptr<KAssetBundleParser> KAssetBundleParser::Create(std::string relativePath, Bytes bytes,
                                                               std::function<void(engine::AssetBundle*)> callback) {
  std::shared_ptr<KAssetBundleParser> parser(new KAssetBundleParser());
  parser->_relativePath = std::move(relativePath);
  parser->Callback = std::move(callback);
  // Must come after the path and callback are stored: in Sync mode OnFinish runs inside Start and
  // uses both.
  parser->Start(std::move(bytes));
  return parser;
}

std::shared_ptr<KAssetBundleParser> KAssetBundleParser::CreateFromFile(
    std::string relativePath, std::string fullPath, bool later, std::function<void(engine::AssetBundle*)> callback) {
  std::shared_ptr<KAssetBundleParser> parser(new KAssetBundleParser());
  parser->_relativePath = std::move(relativePath);
  parser->Callback = std::move(callback);
  parser->StartFile(std::move(fullPath), later);
  return parser;
}

void KAssetBundleParser::StartFile(std::string fullPath, bool later) {
  if (s_mode == CAssetBundleParserMode::Sync && !later) {
    OnFinish(engine::AssetBundle::LoadFromFile(fullPath, _relativePath));
    return;
  }
  // The counter is shared with the in-memory path and read before it is raised, so after a reset
  // the first request gets 1 and the next 2.
  _createRequest = engine::AssetBundle::LoadFromFileAsync(std::move(fullPath), _relativePath, s_autoPriority++);
  KResourceModule::Instance()->StartRoutine(WaitCreate(shared_from_this()));
}

void KAssetBundleParser::Start(Bytes bytes) {
  bytes = Filter()(_relativePath, std::move(bytes));
  if (s_mode == CAssetBundleParserMode::Sync) {
    OnFinish(engine::AssetBundle::LoadFromMemory(std::move(bytes), _relativePath));
    return;
  }
  _createRequest = engine::AssetBundle::LoadFromMemoryAsync(std::move(bytes), _relativePath, s_autoPriority++);
  KResourceModule::Instance()->StartRoutine(WaitCreate(shared_from_this()));
}

// Holds its own shared pointer, so the parser outlives a caller that drops it while the request
// runs.
engine::Routine KAssetBundleParser::WaitCreate(std::shared_ptr<KAssetBundleParser> self) {
  while (!self->_createRequest->IsDone()) co_await engine::NextFrame{};
  self->OnFinish(self->_createRequest->Bundle());
}

float KAssetBundleParser::Progress() const {
  if (_isFinished) return 1;
  return _createRequest ? _createRequest->Progress() : 0;
}

// A null bundle still counts as finished and reaches the callback as null, so callbacks must test
// it.
void KAssetBundleParser::OnFinish(engine::AssetBundle* bundle) {
  _isFinished = true;
  _bundle.Reset(bundle);
  // Dispose came first: the bundle is unloaded with the flag remembered from that call, and the
  // callback is not run.
  if (_isDisposed) {
    if (bundle) bundle->Unload(_unloadAllAssets);
    _bundle.Reset();
    return;
  }
  if (Callback) Callback(bundle);
}

void KAssetBundleParser::Dispose(bool unloadAllAssets) {
  // Kept for a parse still running, whose bundle is not there to unload yet; OnFinish reads it.
  _unloadAllAssets = unloadAllAssets;
  if (engine::AssetBundle* bundle = _bundle.Get()) bundle->Unload(unloadAllAssets);
  _bundle.Reset();
  _isDisposed = true;
}

}  // namespace avg
