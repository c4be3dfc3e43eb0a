// Bundle loading: opening a bundle of 200 small pictures and loading all of
// them, and the open alone.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/PictureCodec.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace {

constexpr int kPictures = 200;

const std::vector<std::uint8_t>& PictureBundle() {
  static const std::vector<std::uint8_t> bytes = [] {
    engine::ZipWriter zip;
    for (int i = 0; i < kPictures; ++i) {
      engine::Texture t(32, 32);
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
          t.SetPixel(x, y, {(x + i) % 32 / 31.0f, y / 31.0f, (i % 7) / 6.0f, (x + y) % 2 ? 1.0f : 0.5f});
      zip.Add("pic" + std::to_string(i) + ".png", engine::PictureCodec::EncodePng(t), false);
    }
    return zip.Finish();
  }();
  return bytes;
}

void BM_OpenBundleAndLoadAllPictures(benchmark::State& state) {
  const auto& bytes = PictureBundle();
  std::int64_t pixels = 0;
  for (auto _ : state) {
    // The copy of the bytes stands for the file read that hands a bundle its bytes.
    engine::AssetBundle* b = engine::AssetBundle::LoadFromMemory(bytes, "bench");
    for (const std::string& name : b->AllAssetNames()) {
      engine::Asset* a = b->LoadAsset(name);
      pixels += a->Get<engine::Texture>()->Width();
    }
    b->Unload(true);
  }
  benchmark::DoNotOptimize(pixels);
  state.SetItemsProcessed(state.iterations() * kPictures);
  state.counters["bundle_kB"] = static_cast<double>(bytes.size()) / 1024.0;
}
BENCHMARK(BM_OpenBundleAndLoadAllPictures)->Unit(benchmark::kMillisecond);

void BM_OpenBundleOnly(benchmark::State& state) {
  const auto& bytes = PictureBundle();
  for (auto _ : state) {
    engine::AssetBundle* b = engine::AssetBundle::LoadFromMemory(bytes, "bench");
    benchmark::DoNotOptimize(b);
    b->Unload(true);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenBundleOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
