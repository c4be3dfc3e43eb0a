#include "src/assets/loaders/KResourceModule.h"

#include <cctype>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/assets/loaders/AssetFileLoader.h"
#include "src/core/Debuger.h"
#include "src/core/Log.h"

namespace avg {
namespace {

constexpr std::string_view kPlatformName = "Android";

struct ModulePaths {
  // False until ComputePaths has filled the fields; assigning a new ModulePaths therefore forgets
  // the whole set.
  bool ready = false;
  std::string applicationPath;
  std::string productPathWithProtocol;
  std::string productPathWithoutFileProtocol;
  std::string bundlesPathRelative;
  std::string documentResourcesPath;
};

ModulePaths& PathsState() {
  static ModulePaths paths;
  return paths;
}

std::string QualityName(KResourceQuality quality) {
  switch (quality) {
    case KResourceQuality::Hd: return "HD";
    case KResourceQuality::Ld: return "LD";
    case KResourceQuality::Sd: break;
  }
  // Sd leaves the switch and ends here, as does a value outside the enum.
  return "SD";
}

// Fills all the cached paths from the current configuration and quality. With the bundle folder
// "Bundles" and quality Hd, bundlesPathRelative becomes "Bundles/AndroidHD/". The quality is read
// only here, so a later SetQuality shows in that path only after the set is computed again.
void ComputePaths() {
  ModulePaths& p = PathsState();
  const std::string protocol(KResourceModule::FileProtocol());
  const std::string& packed = engine::Paths::PackedDataPath();
  p.applicationPath = protocol + engine::Paths::ExecutableFolder();
  p.productPathWithProtocol = protocol + packed + "/";
  p.productPathWithoutFileProtocol = packed + "/";
  p.bundlesPathRelative = engine::Format("{0}/{1}/", KResourceModule::BundlesDirName().value_or(""),
                                         KResourceModule::BuildPlatformName());
  p.documentResourcesPath = protocol + engine::Paths::PersistentDataPath() + "/";
  p.ready = true;
}

const ModulePaths& Ready() {
  if (!PathsState().ready) ComputePaths();
  return PathsState();
}

}  // namespace

// Looks for the module in three places: the static pointer, the component on the named root
// object, then a new component. An object that exists without the component is reused, and only a
// newly created object is marked to survive scene loads.
KResourceModule* KResourceModule::Instance() {
  if (s_instance) return s_instance;
  engine::GameObject* obj = engine::GameObject::FindRoot(kObjectName);
  if (obj) {
    if (auto* found = obj->GetComponent<KResourceModule>()) return s_instance = found;
  } else {
    obj = engine::GameObject::Create(kObjectName);
    obj->DontDestroyOnLoad();
  }
  KResourceModule* module = obj->AddComponent<KResourceModule>();
  if (!s_instance) s_instance = module;  // inactive object: Awake comes later
  return s_instance;
}

void KResourceModule::Reset() {
  if (s_instance) {
    // Taken before the destruction, since OnDestroy clears s_instance while the object is being
    // destroyed.
    engine::GameObject* obj = &s_instance->Owner();
    if (!obj->IsDetached()) engine::GameObject::DestroyImmediate(obj);
  }
  // Still needed after the block above: a detached object is not destroyed here, so its OnDestroy
  // has not cleared the pointer.
  s_instance = nullptr;
  s_quality = KResourceQuality::Sd;
  s_loadByQueue = false;
  s_logLevel = 0;
  s_priority = KResourcePathPriorityType::PersistentDataPathPriority;
  s_customGetResourcesPath = nullptr;
  // The fresh value has ready false, so the next path getter computes everything again.
  PathsState() = ModulePaths();
}

void KResourceModule::Awake() {
  // Accepts a null pointer as well as this one, because Awake can run inside AddComponent, before
  // Instance has stored the result.
  Debuger::Assert(s_instance == nullptr || s_instance == this, "Duplicated KResourceModule");
  s_instance = this;
  // Called directly instead of through Ready, so paths cached before the module woke are replaced,
  // including one given to SetDocumentResourcesPath.
  ComputePaths();
  AbstractResourceLoader::ResetGcClock();
  if (AppEngine::IsDebugBuild()) {
    Log::Info("ResourceManager ApplicationPath: {0}", ApplicationPath());
    Log::Info("ResourceManager ProductPathWithProtocol: {0}", ProductPathWithProtocol());
    Log::Info("ResourceManager ProductPathWithoutProtocol: {0}", ProductPathWithoutFileProtocol());
    Log::Info("ResourceManager DocumentResourcesPath: {0}", DocumentResourcesPath());
    Log::Info(std::string(80, '='));
  }
}

void KResourceModule::Update() {
  AbstractResourceLoader::FreeDisposed();
  AbstractResourceLoader::CheckGcCollect();
}

void KResourceModule::OnDestroy() {
  // Only the registered module clears the pointer; destroying a second component leaves the
  // registered one in place.
  if (s_instance == this) s_instance = nullptr;
  AbstractResourceLoader::FreeDisposed();
}

const std::string& KResourceModule::ApplicationPath() { return Ready().applicationPath; }
const std::string& KResourceModule::ProductPathWithProtocol() { return Ready().productPathWithProtocol; }
const std::string& KResourceModule::ProductPathWithoutFileProtocol() { return Ready().productPathWithoutFileProtocol; }
const std::string& KResourceModule::BundlesPathRelative() { return Ready().bundlesPathRelative; }
const std::string& KResourceModule::DocumentResourcesPath() { return Ready().documentResourcesPath; }

void KResourceModule::SetDocumentResourcesPath(std::string path) {
  // Fills the cache first. Without it, the first getter to run later would compute the set and
  // overwrite the path stored below.
  Ready();
  PathsState().documentResourcesPath = std::move(path);
}

std::string KResourceModule::BuildPlatformName() {
  std::string name(kPlatformName);
  if (s_quality != KResourceQuality::Sd) name += QualityName(s_quality);
  return name;
}

std::string KResourceModule::DocumentResourcesPathWithoutFileProtocol() {
  return engine::Paths::PersistentDataPath() + "/";
}

const std::string& KResourceModule::GetAppDataPath() { return engine::Paths::PersistentDataPath(); }

std::optional<std::string> KResourceModule::ProductRelPath() {
  return AppEngine::GetConfig(CorvexDefaultConfigs::ProductRelPath);
}

std::optional<std::string> KResourceModule::BundlesDirName() {
  return AppEngine::GetConfig(CorvexDefaultConfigs::StreamingBundlesFolderName);
}

// Repeats until no unused loader is left or a round disposes nothing. The second condition ends
// the loop when unused loaders remain that a round does not dispose.
void KResourceModule::Collect() {
  // Each round disposes what is unused now; disposals release further
  // loaders (an asset's bundle, a bundle's dependencies) for the next round.
  while (AbstractResourceLoader::UnUsesLoadersCount() > 0 && AbstractResourceLoader::DoGarbageCollect() > 0) {
  }
  // Runs after the loaders are disposed, so assets that only they kept in use can go in the same
  // call.
  engine::Resources::UnloadUnusedAssets();
}

AssetFileLoader* KResourceModule::LoadBundle(std::string_view path, LoaderDelgate callback) {
  return AssetFileLoader::Load(path, std::move(callback), LoaderMode::Sync);
}

AssetFileLoader* KResourceModule::LoadBundleAsync(std::string_view path, LoaderDelgate callback) {
  return AssetFileLoader::Load(path, std::move(callback), LoaderMode::Async);
}

bool KResourceModule::TryGetDocumentResourceUrl(std::string_view url, bool withFileProtocol, std::string& newUrl) {
  std::string plain = DocumentResourcesPathWithoutFileProtocol() + std::string(url);
  newUrl = withFileProtocol ? DocumentResourcesPath() + std::string(url) : plain;
  return engine::File::Exists(plain);
}

bool KResourceModule::TryGetInAppStreamingUrl(std::string_view url, bool withFileProtocol, std::string& newUrl) {
  std::string plain = ProductPathWithoutFileProtocol() + std::string(url);
  newUrl = withFileProtocol ? ProductPathWithProtocol() + std::string(url) : plain;
  return engine::File::Exists(plain);
}

// Tries both folders, then chooses. With a file in both, PersistentDataPathPriority gives the
// persistent copy and InDocument, while InAppPathPriority gives the packed copy and InApp. Under a
// priority other than PersistentDataPathPriority the persistent copy is not considered, so a file
// found only there gives Invalid.
GetResourceFullPathType KResourceModule::GetResourceFullPath(std::string_view url, bool withFileProtocol,
                                                             std::optional<std::string>& fullPath, bool isLog) {
  // An empty url is only logged; the lookup goes on with the bare folder paths.
  if (url.empty()) Log::Error("尝试获取一个空的资源路径！");
  std::string docUrl, inAppUrl;
  bool hasDocUrl = TryGetDocumentResourceUrl(url, withFileProtocol, docUrl);
  bool hasInAppUrl = TryGetInAppStreamingUrl(url, withFileProtocol, inAppUrl);
  if (s_priority == KResourcePathPriorityType::PersistentDataPathPriority && hasDocUrl) {
    fullPath = std::move(docUrl);
    return GetResourceFullPathType::InDocument;
  }
  if (hasInAppUrl) {
    fullPath = std::move(inAppUrl);
    return GetResourceFullPathType::InApp;
  }
  // Clears whatever the caller's variable held, so an old path cannot pass for a result.
  fullPath.reset();
  if (isLog) Log::Error("[Not Found] StreamingAssetsPath Url Resource: {0}", url);
  return GetResourceFullPathType::Invalid;
}

std::optional<std::string> KResourceModule::GetResourceFullPath(std::string_view url, bool withFileProtocol,
                                                                bool isLog) {
  std::optional<std::string> fullPath;
  GetResourceFullPath(url, withFileProtocol, fullPath, isLog);
  return fullPath;
}

// Follows the priority setting, unlike IsResourceExist, and turns logging off because a missing
// file is a normal answer to this question.
bool KResourceModule::ContainsResourceUrl(std::string_view resourceUrl) {
  return GetResourceFullPath(resourceUrl, false, false).has_value();
}

bool KResourceModule::IsResourceExist(std::string_view url) {
  return engine::File::Exists(DocumentResourcesPathWithoutFileProtocol() + std::string(url)) ||
         engine::File::Exists(ProductPathWithoutFileProtocol() + std::string(url));
}

bool KResourceModule::IsStreamingAssetsExists(std::string_view path) {
  return engine::File::Exists(engine::File::Join(engine::Paths::PackedDataPath(), path));
}

std::optional<std::vector<std::uint8_t>> KResourceModule::LoadSyncFromStreamingAssets(std::string_view path) {
  // Reached after an existence check; a file gone since then is a failed
  // read, not an error thrown through the loader that asked.
  if (!IsStreamingAssetsExists(path)) {
    Log::Error("Not exist StreamingAssets path: {0}", path);
    return std::nullopt;
  }
  return ReadAllBytes(engine::File::Join(engine::Paths::PackedDataPath(), path));
}

std::optional<std::vector<std::uint8_t>> KResourceModule::ReadAllBytes(const std::string& resPath) {
  return engine::File::ReadBytes(resPath);
}

void KResourceModule::LogRequest(std::string_view resType, std::string_view resPath) {
  if (s_logLevel >= 2) Log::Info("[Request] {0}, {1}", resType, resPath);
}

// The begin time is subtracted from the runtime's unscaled time, so it has to be taken on that
// same clock.
void KResourceModule::LogLoadTime(std::string_view resType, std::string_view resPath, double begin) {
  if (s_logLevel >= 1) {
    engine::Runtime* rt = engine::Runtime::Current();
    double now = rt ? rt->UnscaledTime() : 0;
    Log::Info("[Load] {0}, {1}, {2}s", resType, resPath, now - begin);
  }
}

}  // namespace avg
