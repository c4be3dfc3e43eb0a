// libFuzzer entry: the manifest text (the dependency list of every bundle).
// A malformed manifest must be refused with a log line; a well-formed one
// must answer every bundle's dependencies, cycles included, without a
// crash, and write itself back out.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/assets/AssetBundleManifest.h"
#include "engine/platform/Json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  auto json = engine::ParseJson(avgfuzz::Text(data, size), "fuzz manifest");
  if (!json) return 0;
  auto manifest = engine::AssetBundleManifest::FromJson(*json, "fuzz manifest");
  if (!manifest) return 0;
  for (const auto& bundle : manifest->GetAllAssetBundles()) {
    (void)manifest->GetDirectDependencies(bundle);
    (void)manifest->GetAllDependencies(bundle);
  }
  (void)manifest->ToJson();
  return 0;
}
