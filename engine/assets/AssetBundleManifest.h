#pragma once
// The manifest: every bundle's direct dependencies, by the names the loaders
// ask for (the bundle file names relative to the bundle folder, lower case,
// "ui/uimain..bytes"). It is the asset "AssetBundleManifest" of the manifest
// bundle, an entry "AssetBundleManifest.manifest" holding
//   { "bundles": [{ "name": "ui/uimain..bytes", "dependencies": ["atlas/common..bytes"] }, ...] }
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class AssetBundleManifest {
 public:
  static constexpr std::string_view kAssetName = "AssetBundleManifest";

  // Null (logged, naming `what`) when malformed or when a dependency names
  // a bundle the manifest does not list.
  static std::shared_ptr<AssetBundleManifest> FromJson(const nlohmann::json& data, std::string_view what);
  nlohmann::json ToJson() const;

  // Adds or replaces a bundle (names are kept lower case).
  void Add(std::string_view bundle, std::vector<std::string> dependencies);
  bool Contains(std::string_view bundle) const;
  // Every bundle, in the order listed.
  std::vector<std::string> GetAllAssetBundles() const;
  std::vector<std::string> GetDirectDependencies(std::string_view bundle) const;
  // Every bundle `bundle` needs, directly or through others, each once, in
  // load order: a bundle comes after everything it depends on. A cycle is
  // logged and broken where it closes.
  std::vector<std::string> GetAllDependencies(std::string_view bundle) const;

 private:
  void Visit(const std::string& bundle, std::vector<std::string>& out, std::vector<std::string>& path) const;

  std::vector<std::string> order_;
  std::unordered_map<std::string, std::vector<std::string>> deps_;
};

}  // namespace engine
