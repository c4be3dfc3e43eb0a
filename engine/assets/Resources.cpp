/*
 * Turns a relative path into a loaded asset. A load checks the path, tries the lookup cache, picks
 * a file and its kind, lets the kind's loader fill the parts, then stores the asset and caches it.
 * References met while loading come back into the same function through the resolver, so loads
 * nest, and a list of files in progress ends a circle of references.
 */
#include "engine/assets/Resources.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetKinds.h"
#include "engine/core/Format.h"
#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"

namespace engine {
namespace {

// Cached by the path asked and the type asked ("" for any).
std::unordered_map<std::string, Ref<Asset>>& Cache() {
  static std::unordered_map<std::string, Ref<Asset>> cache;
  return cache;
}

[[maybe_unused]] const bool kEmptiedWithEachRun = Runtime::AtEndOfEveryRun([](Runtime&) { Cache().clear(); });

bool SafePath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
      path.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The <= gives a trailing slash its own empty segment: for "a/" start reaches 2, the size, and
  // the path is refused.
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    std::string_view seg = path.substr(start, end - start);
    if (seg.empty() || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

struct Found {
  std::string file;
  const AssetKind* kind;
};

// With a type given, a file of another kind is passed over and the search goes on, so files
// sharing a base name are told apart by type.
std::optional<Found> FindFile(std::string_view path, const std::type_index* type) {
  std::string base = File::Join(Paths::ResourcesPath(), path);
  for (const std::string& suffix : AssetKinds::Suffixes()) {
    std::string candidate = base + suffix;
    const AssetKind* kind = AssetKinds::Find(candidate);
    if (type && !kind->Provides(*type)) continue;
    if (File::Exists(candidate)) return Found{candidate, kind};
  }
  if (File::Exists(base)) {
    const AssetKind* kind = AssetKinds::Find(base);
    if (!type || kind->Provides(*type)) return Found{base, kind};
  }
  return std::nullopt;
}

bool ReadFileInto(const std::string& file, void* dst, std::uint64_t size) {
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) {
    Log::Error(Format("Resource {0} cannot be opened", file));
    return false;
  }
  // A size of 0 skips the read and counts as success, since n equals size; a file that shrank
  // after it was measured fails below.
  std::size_t n = size ? std::fread(dst, 1, static_cast<std::size_t>(size), f) : 0;
  std::fclose(f);
  if (n != size) {
    Log::Error(Format("Resource {0}: read {1} of {2} bytes", file, n, size));
    return false;
  }
  return true;
}

Asset* LoadPath(std::string_view path, const std::type_index* type, bool quiet) {
  if (!SafePath(path)) {
    Log::Error(Format("Resource path \"{0}\" is not allowed", path));
    return nullptr;
  }
  // "ui/icon" gives the key "ui/icon|" without a type; a typed request appends the type's name and
  // so has its own entry.
  std::string key(path);
  key += '|';
  if (type) key += type->name();
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) {
    if (Asset* a = it->second.Get()) return a;
    cache.erase(it);
  }
  auto found = FindFile(path, type);
  if (!found) {
    if (!quiet) Log::Error(Format("Resource \"{0}\" not found in {1}", path, Paths::ResourcesPath()));
    return nullptr;
  }
  std::error_code ec;
  std::uint64_t size = std::filesystem::file_size(found->file, ec);
  if (ec) {
    Log::Error(Format("Resource {0}: {1}", found->file, ec.message()));
    return nullptr;
  }
  std::string name = AssetKinds::AssetName(found->file);
  std::string folder;
  if (std::size_t slash = path.rfind('/'); slash != std::string_view::npos) folder = std::string(path.substr(0, slash));
  // References resolve against the folder of the path asked: "bg01" inside "image/bg/list" becomes
  // "image/bg/bg01". The lookup is quiet, so a reference without a file gives null unlogged here.
  AssetResolver resolver(
      [folder](std::string_view ref, std::type_index t) -> Asset* {
        std::string p = folder.empty() ? std::string(ref) : folder + "/" + std::string(ref);
        return SafePath(p) ? LoadPath(p, &t, true) : nullptr;
      },
      nullptr);
  std::string file = found->file;
  static std::vector<std::string> inProgress;  // files being loaded, to stop a file that refers to itself
  if (std::find(inProgress.begin(), inProgress.end(), file) != inProgress.end()) {
    Log::Error(Format("Resource {0} refers to itself", file));
    return nullptr;
  }
  AssetSource source(name, file, size, [file](void* dst, std::uint64_t n) { return ReadFileInto(file, dst, n); },
                     resolver);
  AssetParts parts;
  bool loaded = false;
  inProgress.push_back(file);
  Guarded("asset loader", [&] { loaded = found->kind->load && found->kind->load(source, parts); });
  // This must run however the loader ends: an entry left behind would make each later load of the
  // file count as a self-reference.
  inProgress.pop_back();
  if (!loaded || parts.Empty()) {
    Log::Error(Format("Resource {0} ({1}) failed to load", file, found->kind->name));
    return nullptr;
  }
  Asset* a = Asset::Store(std::make_unique<Asset>(name, file, found->kind->name, std::move(parts)), nullptr);
  // Looked up afresh, since nested loads may have changed the map. Failed loads do not get here,
  // so the next request tries again.
  cache[key].Reset(a);
  return a;
}

}  // namespace

Asset* Resources::Load(std::string_view path) { return LoadPath(path, nullptr, false); }

Asset* Resources::Load(std::string_view path, std::type_index type) { return LoadPath(path, &type, false); }

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
  // Assets are freed when destroyed; what is left to free is the lookup
  // entries of the ones that are gone.
  Asset::DestroyUnusedOrphans();
  // Runs after the orphans are destroyed, so that an entry whose asset has just gone is dropped
  // too.
  std::erase_if(Cache(), [](const auto& entry) { return !entry.second.Get(); });
  auto op = std::make_shared<AsyncOperation>();
  op->Complete(true);
  return op;
}

}  // namespace engine
