#pragma once
// The framework's resource module. It resolves a relative path to a readable
// file (the persistent data folder first, then the packed read-only data
// folder), hosts the routines of every loader on its object
// "_ResourceModule_" (kept across scene loads), runs the periodic collection
// of unused loaders each frame and offers the immediate one, Collect.
//
// The module object lives in the runtime's kept scene; the module, its
// settings and its paths belong to the main scene: at the main scene's end
// Reset destroys the object (and the routines it hosts) and puts the
// settings back, so the next main scene's module works its paths out anew.
//
// The runtime reports itself as Android, so the bundle folder is
// "<StreamingBundlesFolderName>/Android/". The packed data folder is read as
// a plain folder (engine::Paths::PackedDataPath) with the "file://" protocol.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Format.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/core/AppEngine.h"

namespace avg {

class AssetFileLoader;

enum class KResourceQuality { Hd = 1, Sd = 2, Ld = 4 };
enum class KResourcePathPriorityType { Invalid = 0, InAppPathPriority = 1, PersistentDataPathPriority = 2 };
enum class GetResourceFullPathType { Invalid = 0, InApp = 1, InDocument = 2 };

class KResourceModule : public engine::Component {
 public:
  static constexpr std::string_view kObjectName = "_ResourceModule_";

  // The module, made on first use (found by its object's name if it exists).
  static KResourceModule* Instance();

  // ---- settings (scripts may change them)
  static KResourceQuality Quality() { return s_quality; }
  static void SetQuality(KResourceQuality quality) { s_quality = quality; }
  static bool LoadByQueue() { return s_loadByQueue; }
  static void SetLoadByQueue(bool on) { s_loadByQueue = on; }
  // At 1 or more load times are logged, at 2 or more every request.
  static int LogLevel() { return s_logLevel; }
  static void SetLogLevel(int level) { s_logLevel = level; }
  static KResourcePathPriorityType ResourcePathPriorityType() { return s_priority; }
  static void SetResourcePathPriorityType(KResourcePathPriorityType type) { s_priority = type; }
  // Kept for scripts; the path lookup does not consult it.
  using PathFunction = std::function<std::string(const std::string&)>;
  static const PathFunction& CustomGetResourcesPath() { return s_customGetResourcesPath; }
  static void SetCustomGetResourcesPath(PathFunction fn) { s_customGetResourcesPath = std::move(fn); }

  // ---- paths, worked out on first use and again when the module object wakes
  static const std::string& ApplicationPath();
  static const std::string& ProductPathWithProtocol();
  static const std::string& ProductPathWithoutFileProtocol();
  // "{StreamingBundlesFolderName}/{BuildPlatformName}/".
  static const std::string& BundlesPathRelative();
  static const std::string& DocumentResourcesPath();
  static void SetDocumentResourcesPath(std::string path);
  static std::string_view FileProtocol() { return "file://"; }
  // "Android", with "HD" or "LD" appended when the quality is not Sd.
  static std::string BuildPlatformName();
  static std::string DocumentResourcesPathWithoutFileProtocol();
  static const std::string& GetAppDataPath();
  // Direct asset loading exists only inside an authoring editor.
  static bool IsEditorLoadAsset() { return false; }
  static std::optional<std::string> ProductRelPath();
  static std::optional<std::string> BundlesDirName();
  // 1, 0.5 or 0.25 for Hd, Sd, Ld.
  static float TextureScale() { return 1.0f / static_cast<float>(static_cast<int>(s_quality)); }

  // The end of the main scene: the module's object destroyed, the settings
  // above back to their defaults, the paths forgotten.
  static void Reset();

  // ---- collection
  // Disposes every unused loader (and the ones their disposal releases),
  // then frees engine assets nothing references.
  static void Collect();

  // ---- loads of single assets by path (AssetFileLoader::Load)
  static AssetFileLoader* LoadBundle(std::string_view path, LoaderDelgate callback);
  static AssetFileLoader* LoadBundleAsync(std::string_view path, LoaderDelgate callback);

  // ---- path lookup
  static GetResourceFullPathType GetResourceFullPath(std::string_view url, bool withFileProtocol,
                                                     std::optional<std::string>& fullPath, bool isLog = true);
  static std::optional<std::string> GetResourceFullPath(std::string_view url, bool withFileProtocol, bool isLog = true);
  static bool ContainsResourceUrl(std::string_view resourceUrl);
  // In the persistent data folder or the packed folder, whatever the priority.
  static bool IsResourceExist(std::string_view url);
  static bool TryGetDocumentResourceUrl(std::string_view url, bool withFileProtocol, std::string& newUrl);
  static bool TryGetInAppStreamingUrl(std::string_view url, bool withFileProtocol, std::string& newUrl);
  static bool IsStreamingAssetsExists(std::string_view path);
  // Bytes of a packed file; none (logged) when it is not there.
  static std::optional<std::vector<std::uint8_t>> LoadSyncFromStreamingAssets(std::string_view path);
  static std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& resPath);
  // `path` followed directly by the configured AssetBundleExt, then formatted.
  template <typename... Args>
  static std::string GetAssetBundlePath(std::string_view path, Args&&... formats) {
    std::string pattern = std::string(path) + AppEngine::GetConfig(CorvexDefaultConfigs::AssetBundleExt).value_or("");
    return engine::Format(pattern, std::forward<Args>(formats)...);
  }

  static void LogRequest(std::string_view resType, std::string_view resPath);
  static void LogLoadTime(std::string_view resType, std::string_view resPath, double begin);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static inline KResourceModule* s_instance = nullptr;
  static inline KResourceQuality s_quality = KResourceQuality::Sd;
  static inline bool s_loadByQueue = false;
  static inline int s_logLevel = 0;
  static inline KResourcePathPriorityType s_priority = KResourcePathPriorityType::PersistentDataPathPriority;
  static inline PathFunction s_customGetResourcesPath;
};

}  // namespace avg
