// libFuzzer entry: a bundle file (a zip archive) opened from memory and every
// asset it offers loaded, then unloaded with its objects. A damaged archive
// or entry must be a logged, failed load; nothing may leak or read past the
// bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/TextAsset.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  avgfuzz::QuietLog();
  avgfuzz::SharedRuntime();  // template and scene entries build objects
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(std::vector<std::uint8_t>(data, data + size), "fuzz");
  if (!bundle) return 0;
  (void)bundle->AllScenePaths();
  for (const auto& name : bundle->AllAssetNames()) {
    if (engine::Asset* asset = bundle->LoadAsset(name)) {
      if (auto text = asset->Get<engine::TextAsset>()) (void)text->Text().size();
    }
  }
  (void)bundle->MainAsset();
  bundle->Unload(true);
  return 0;
}
