/*
 * Keeps the graph of bundle dependencies and answers queries on it. FromJson checks the parsed
 * JSON and fills the graph through Add; ToJson writes it back in the same form. Names are lowered
 * when added and again in each public query that takes one, so lookups ignore ASCII case. order_
 * and deps_ hold the same keys: the map serves lookups, the vector keeps the order in which
 * bundles were first added.
 */
#include "engine/assets/AssetBundleManifest.h"

#include <algorithm>

#include "engine/assets/AssetJson.h"
#include "engine/assets/AssetKinds.h"
#include "engine/core/Format.h"
#include "engine/core/Log.h"

namespace engine {

using namespace assetjson;

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::FromJson(const Json& data, std::string_view what) {
  try {
    Object(data, "manifest");
    auto m = std::make_shared<AssetBundleManifest>();
    for (const Json& b : Array(data, "bundles")) {
      Object(b, "a bundle");
      std::string name = RequiredText(b, "name");
      if (name.empty()) throw AssetDataError("a bundle name is empty");
      // Contains lowers the name, so "UI/Main" after "ui/main" is a duplicate; Add alone would
      // silently replace the first entry.
      if (m->Contains(name)) throw AssetDataError(Format("bundle \"{0}\" listed twice", name));
      std::vector<std::string> deps;
      for (const Json& d : Array(b, "dependencies")) {
        if (!d.is_string()) throw AssetDataError(Format("bundle \"{0}\": a dependency must be a name", name));
        deps.push_back(d.get<std::string>());
      }
      m->Add(name, std::move(deps));
    }
    // Runs only once every bundle is in, so that a bundle may depend on one listed further down.
    for (const auto& [name, deps] : m->deps_)
      for (const auto& d : deps)
        if (!m->Contains(d)) throw AssetDataError(Format("bundle \"{0}\" depends on unlisted \"{1}\"", name, d));
    return m;
  } catch (const std::exception& e) {
    Log::Error(Format("Manifest {0}: {1}", what, e.what()));
    return nullptr;
  }
}

Json AssetBundleManifest::ToJson() const {
  Json bundles = Json::array();
  for (const auto& name : order_) bundles.push_back({{"name", name}, {"dependencies", deps_.at(name)}});
  return Json{{"bundles", bundles}};
}

void AssetBundleManifest::Add(std::string_view bundle, std::vector<std::string> dependencies) {
  std::string key = AssetLower(bundle);
  for (auto& d : dependencies) d = AssetLower(d);
  if (!deps_.count(key)) order_.push_back(key);
  deps_[key] = std::move(dependencies);
}

bool AssetBundleManifest::Contains(std::string_view bundle) const { return deps_.count(AssetLower(bundle)) != 0; }

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const { return order_; }

std::vector<std::string> AssetBundleManifest::GetDirectDependencies(std::string_view bundle) const {
  auto it = deps_.find(AssetLower(bundle));
  return it == deps_.end() ? std::vector<std::string>{} : it->second;
}

// Walks depth first and appends a dependency only after its own dependencies. With a needing b and
// c, and b needing c, the walk from a yields c, b: c is appended during b's visit and skipped when
// a reaches it. path holds the bundles being visited, so meeting one there means a cycle.
void AssetBundleManifest::Visit(const std::string& bundle, std::vector<std::string>& out,
                                std::vector<std::string>& path) const {
  auto it = deps_.find(bundle);
  // A name known only as a dependency has no entry here; the caller still lists it.
  if (it == deps_.end()) return;
  path.push_back(bundle);
  for (const auto& d : it->second) {
    if (std::find(out.begin(), out.end(), d) != out.end()) continue;
    if (std::find(path.begin(), path.end(), d) != path.end()) {
      Log::Error(Format("Manifest: dependency cycle through \"{0}\" and \"{1}\"", bundle, d));
      continue;
    }
    Visit(d, out, path);
    out.push_back(d);
  }
  path.pop_back();
}

std::vector<std::string> AssetBundleManifest::GetAllDependencies(std::string_view bundle) const {
  std::vector<std::string> out, path;
  std::string key = AssetLower(bundle);
  Visit(key, out, path);
  // A cycle back to the bundle itself must not list it as its own dependency.
  out.erase(std::remove(out.begin(), out.end(), key), out.end());
  return out;
}

}  // namespace engine
