#pragma once
// Turns one bundle file (its bytes, or the file itself) into a loaded
// bundle: at once in Sync mode (the default), or through the engine's
// asynchronous creation, each with a higher priority than the one before, in
// Async mode.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Ref.h"

namespace engine { class Routine; }

namespace avg {

enum class CAssetBundleParserMode { Async = 0, Sync = 1 };

class KAssetBundleParser : public std::enable_shared_from_this<KAssetBundleParser> {
 public:
  using Bytes = std::vector<std::uint8_t>;
  // Sees every bundle's bytes before they are opened (relative path, bytes).
  using BytesFilter = std::function<Bytes(const std::string&, Bytes)>;

  static CAssetBundleParserMode Mode() { return s_mode; }
  static void SetMode(CAssetBundleParserMode mode) { s_mode = mode; }
  static const BytesFilter& BundleBytesFilter();
  static void SetBundleBytesFilter(BytesFilter filter);
  // The default filter: the bytes unchanged.
  static Bytes DefaultParseAb(const std::string& relativePath, Bytes bytes);
  // The mode, the filter and the priority count are the main scene's: at
  // its end they go back to Sync, the default filter and 1.
  static void ResetSettings();

  // In Sync mode the parse has finished (and `callback` has run) on return.
  static std::shared_ptr<KAssetBundleParser> Create(std::string relativePath, Bytes bytes,
                                                    std::function<void(engine::AssetBundle*)> callback = nullptr);
  // Whether bundles may be opened straight from their files: only while no
  // filter other than the default one has to see their bytes.
  static bool OpensFiles();
  // Opens the bundle file at `fullPath` without reading it whole: the bundle
  // reads each entry from the file when it is asked for. The same modes as
  // Create; `later` opens it on a later frame in Sync mode too (a load that
  // was asked for asynchronously, as a fetch of its bytes would have been).
  static std::shared_ptr<KAssetBundleParser> CreateFromFile(
      std::string relativePath, std::string fullPath, bool later = false,
      std::function<void(engine::AssetBundle*)> callback = nullptr);

  bool IsFinished() const { return _isFinished; }
  bool IsDisposed() const { return _isDisposed; }
  engine::AssetBundle* Bundle() const { return _bundle.Get(); }
  const std::string& RelativePath() const { return _relativePath; }
  float Progress() const;

  // Unloads the bundle (with or without the assets loaded from it); a parse
  // still running unloads its bundle the moment it finishes.
  void Dispose(bool unloadAllAssets);

  std::function<void(engine::AssetBundle*)> Callback;

 private:
  KAssetBundleParser() = default;
  void Start(Bytes bytes);
  void StartFile(std::string fullPath, bool later);
  void OnFinish(engine::AssetBundle* bundle);
  static engine::Routine WaitCreate(std::shared_ptr<KAssetBundleParser> self);

  static inline CAssetBundleParserMode s_mode = CAssetBundleParserMode::Sync;
  static inline int s_autoPriority = 1;

  bool _isDisposed = false;
  bool _unloadAllAssets = false;
  bool _isFinished = false;
  engine::Ref<engine::AssetBundle> _bundle;
  std::shared_ptr<engine::AssetBundleCreateRequest> _createRequest;
  std::string _relativePath;
};

}  // namespace avg
