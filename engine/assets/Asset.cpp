#include "engine/assets/Asset.h"

#include <unordered_map>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

std::unordered_map<const Asset*, std::unique_ptr<Asset>>& StoreMap() {
  static std::unordered_map<const Asset*, std::unique_ptr<Asset>> map;
  return map;
}

}  // namespace

Asset::Asset(std::string name, std::string entry, std::string kind, AssetParts parts)
    : name_(std::move(name)), entry_(std::move(entry)), kind_(std::move(kind)), parts_(std::move(parts)) {}

Asset::~Asset() {
  for (auto& p : parts_.parts_)
    if (p.owned && p.release && p.object) p.release(p.object.get());
}

bool Asset::Has(std::type_index type) const {
  for (const auto& p : parts_.parts_)
    if (p.type == type) return true;
  return false;
}

Asset* Asset::Store(std::unique_ptr<Asset> asset, AssetBundle* bundle) {
  Asset* raw = asset.get();
  if (!raw) return nullptr;
  raw->bundle_.Reset(bundle);
  raw->fromBundle_ = bundle != nullptr;
  StoreMap()[raw] = std::move(asset);
  return raw;
}

std::size_t Asset::DestroyUnusedOrphans() {
  std::size_t destroyed = 0;
  // Freeing one may leave another unused (a template and its pictures).
  for (;;) {
    std::vector<const Asset*> doomed;
    for (const auto& [raw, asset] : StoreMap()) {
      if (!asset->fromBundle_ || asset->bundle_.Get()) continue;
      // A part may be held once by each part listed after it (a picture's
      // sprite holds its texture); any other holder is a user.
      bool used = false;
      const auto& parts = asset->parts_.parts_;
      for (std::size_t i = 0; i < parts.size(); ++i)
        used = used || parts[i].object.use_count() > static_cast<long>(parts.size() - i);
      if (!used) doomed.push_back(raw);
    }
    if (doomed.empty()) return destroyed;
    for (const Asset* a : doomed) Destroy(const_cast<Asset*>(a));
    destroyed += doomed.size();
  }
}

void Asset::Destroy(Asset* asset) {
  if (!asset) return;
  auto& map = StoreMap();
  auto it = map.find(asset);
  if (it == map.end()) return;
  // Take it out first: freeing parts may run code that looks at the store.
  std::unique_ptr<Asset> doomed = std::move(it->second);
  map.erase(it);
  doomed.reset();
}

std::size_t Asset::LiveCount() { return StoreMap().size(); }

namespace {
[[maybe_unused]] const bool kDestroyedWithEachRun = Runtime::AtEndOfEveryRun([](Runtime&) {
  // One at a time from the front: freeing one may destroy others.
  auto& map = StoreMap();
  while (!map.empty()) Asset::Destroy(const_cast<Asset*>(map.begin()->first));
});
}  // namespace

}  // namespace engine
