// libFuzzer entry: a material entry ("<name>.mat.json": shader, floats,
// colours, vectors and textures) through the material kind's loader, its
// textures resolving to the fixture's picture. Unreadable text, a missing
// shader and a value of the wrong form are logged, failed loads; every
// number of a material that loads is finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "AssetEntryFuzz.h"
#include "engine/render/Material.h"

namespace {

bool Finite(const engine::Color& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Asset* asset = avgfuzz::LoadEntry(data, size, "glow.mat.json");
  if (!asset) return 0;
  auto material = asset->Get<engine::Material>();
  if (!material) std::abort();
  // The property names are the entry's own: read them back from its text.
  const auto json = nlohmann::json::parse(avgfuzz::Text(data, size), nullptr, false);
  auto names = [&](const char* section) {
    std::vector<std::string> out;
    if (auto it = json.find(section); it != json.end() && it->is_object())
      for (const auto& [k, v] : it->items()) out.push_back(k);
    return out;
  };
  for (const std::string& k : names("floats"))
    if (!std::isfinite(material->GetFloat(k))) std::abort();
  for (const std::string& k : names("colors"))
    if (!Finite(material->GetColor(k))) std::abort();
  for (const std::string& k : names("vectors"))
    if (!Finite(material->GetVector(k))) std::abort();
  for (const std::string& k : names("textures")) {
    const engine::MaterialTexture* t = material->GetTexture(k);
    if (!t) std::abort();
    if (!std::isfinite(t->scale.x) || !std::isfinite(t->scale.y) || !std::isfinite(t->offset.x) ||
        !std::isfinite(t->offset.y))
      std::abort();
  }
  engine::Asset::Destroy(asset);
  return 0;
}
