// Bundle loading: opening a bundle of 200 small pictures (as PNG, as JPEG,
// and as the packer's own packed pictures) and loading all of them, the open
// alone; and every picture of the packed sample's bundles, opened from their
// bytes and decoded, reported as megabytes of bundle bytes and of decoded
// pixels (RGBA8) per second ("bundle_MB" counts the whole bundles,
// "picture_MB" the pictures' entries in them). AVG_BENCH_PACKED_DIR names
// another packed data folder to read the sample's bundles from (an older
// build's, to compare). Each benchmark fails when a bundle does not open or
// a picture does not load.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/PackedPicture.h"
#include "engine/assets/PictureCodec.h"
#include "engine/assets/ZipArchive.h"
#include "engine/core/Log.h"
#include "engine/platform/File.h"
#include "engine/render/Texture.h"

namespace {

constexpr int kPictures = 200;

enum class Packing { Png, Jpeg, Packed };

std::vector<std::uint8_t> MakePictureBundle(Packing packing) {
  engine::ZipWriter zip;
  for (int i = 0; i < kPictures; ++i) {
    engine::Texture t(32, 32);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        t.SetPixel(x, y, {(x + i) % 32 / 31.0f, y / 31.0f, (i % 7) / 6.0f, (x + y) % 2 ? 1.0f : 0.5f});
    if (packing == Packing::Png)
      zip.Add("pic" + std::to_string(i) + ".png", engine::PictureCodec::EncodePng(t), false);
    else if (packing == Packing::Jpeg)
      zip.Add("pic" + std::to_string(i) + ".jpg", engine::PictureCodec::EncodeJpeg(t), false);
    else
      zip.Add("pic" + std::to_string(i) + std::string(engine::PackedPicture::kSuffix), engine::PackedPicture::Encode(t),
              false);
  }
  return zip.Finish();
}

const std::vector<std::uint8_t>& PictureBundle(Packing packing = Packing::Png) {
  static const std::vector<std::uint8_t> png = MakePictureBundle(Packing::Png);
  static const std::vector<std::uint8_t> jpeg = MakePictureBundle(Packing::Jpeg);
  static const std::vector<std::uint8_t> packed = MakePictureBundle(Packing::Packed);
  return packing == Packing::Png ? png : packing == Packing::Jpeg ? jpeg : packed;
}

// Loads the pictures named out of `b` and unloads it; the bytes of pixels
// decoded, or -1 when the bundle or a picture failed.
std::int64_t LoadPictures(engine::AssetBundle* b, const std::vector<std::string>& names, std::string& error) {
  if (!b) {
    error = "a bundle did not open";
    return -1;
  }
  std::int64_t pixels = 0;
  for (const std::string& name : names) {
    engine::Asset* a = b->LoadAsset<engine::Texture>(name);
    std::shared_ptr<engine::Texture> t = a ? a->Get<engine::Texture>() : nullptr;
    if (!t || t->Width() <= 0 || t->Height() <= 0) {
      error = "picture " + name + " did not load";
      pixels = -1;
      break;
    }
    pixels += static_cast<std::int64_t>(t->Width()) * t->Height() * 4;
  }
  b->Unload(true);
  return pixels;
}

std::int64_t LoadPictures(const std::vector<std::uint8_t>& bytes, const std::vector<std::string>& names,
                          std::string& error) {
  // The copy of the bytes stands for the file read that hands a bundle its bytes.
  return LoadPictures(engine::AssetBundle::LoadFromMemory(bytes, "bench"), names, error);
}

std::vector<std::string> PictureNames() {
  std::vector<std::string> names;
  for (int i = 0; i < kPictures; ++i) names.push_back("pic" + std::to_string(i));  // asset names, either packing
  return names;
}

void OpenBundleAndLoadAllPictures(benchmark::State& state, Packing packing) {
  const auto& bytes = PictureBundle(packing);
  const std::vector<std::string> names = PictureNames();
  std::int64_t pixelBytes = 0;
  for (auto _ : state) {
    std::string error;
    const std::int64_t pixels = LoadPictures(bytes, names, error);
    if (pixels < 0) {
      benchsupport::Fail(state, error);
      break;
    }
    pixelBytes += pixels;
  }
  state.SetItemsProcessed(state.iterations() * kPictures);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
  state.counters["pixel_MB/s"] = benchmark::Counter(static_cast<double>(pixelBytes) / 1e6, benchmark::Counter::kIsRate);
  state.counters["bundle_kB"] = static_cast<double>(bytes.size()) / 1024.0;
}
void BM_OpenBundleAndLoadAllPictures(benchmark::State& state) { OpenBundleAndLoadAllPictures(state, Packing::Png); }
void BM_OpenBundleAndLoadAllPackedPictures(benchmark::State& state) {
  OpenBundleAndLoadAllPictures(state, Packing::Packed);
}
void BM_OpenBundleAndLoadAllJpegPictures(benchmark::State& state) {
  OpenBundleAndLoadAllPictures(state, Packing::Jpeg);
}
BENCHMARK(BM_OpenBundleAndLoadAllPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBundleAndLoadAllJpegPictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenBundleAndLoadAllPackedPictures)->Unit(benchmark::kMillisecond);

void BM_OpenBundleOnly(benchmark::State& state) {
  const auto& bytes = PictureBundle();
  for (auto _ : state) {
    engine::AssetBundle* b = engine::AssetBundle::LoadFromMemory(bytes, "bench");
    if (!b || b->AssetCount() != static_cast<std::size_t>(kPictures)) {
      benchsupport::Fail(state, "the bundle did not open with its 200 pictures");
      if (b) b->Unload(true);
      break;
    }
    benchmark::DoNotOptimize(b);
    b->Unload(true);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_OpenBundleOnly)->Unit(benchmark::kMicrosecond);

// The packed sample's bundles that hold pictures, read once from the disk.
struct SampleBundle {
  std::string path;
  std::vector<std::uint8_t> bytes;
  std::vector<std::string> pictures;  // entry names
  std::uint64_t pictureBytes = 0;     // their bytes as stored in the archive
};

bool IsPicture(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name.ends_with(".png") || name.ends_with(".jpg") || name.ends_with(".jpeg") ||
         name.ends_with(engine::PackedPicture::kSuffix);
}

const std::vector<SampleBundle>& SampleBundles() {
  static const std::vector<SampleBundle> bundles = [] {
    std::vector<SampleBundle> out;
    std::error_code ec;
    const char* other = std::getenv("AVG_BENCH_PACKED_DIR");
    const std::filesystem::path root = std::filesystem::path(other && *other ? other : AVG_PACKED_DIR) / "Bundles";
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file()) continue;
      auto bytes = engine::File::ReadBytes(it->path().string());
      if (!bytes) continue;
      std::string error;
      auto zip = engine::ZipArchive::Open(*bytes, &error);
      if (!zip) continue;
      SampleBundle b;
      b.path = it->path().string();
      for (const auto& e : zip->Entries())
        if (!e.directory && IsPicture(e.name)) {
          b.pictures.push_back(e.name);
          b.pictureBytes += e.compressedSize;
        }
      zip.reset();
      if (b.pictures.empty()) continue;
      b.bytes = std::move(*bytes);
      out.push_back(std::move(b));
    }
    std::sort(out.begin(), out.end(), [](const SampleBundle& a, const SampleBundle& b) { return a.path < b.path; });
    return out;
  }();
  return bundles;
}

// fromFiles: each bundle opened on its file (the game's way), entries read
// from it as asked; else from bytes read beforehand.
void SamplePictures(benchmark::State& state, bool fromFiles) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  const std::vector<SampleBundle>& bundles = SampleBundles();
  if (bundles.empty()) {
    benchsupport::Fail(state, "no bundle with pictures in the packed data folder");
    return;
  }
  std::int64_t bundleBytes = 0, pictureBytes = 0, pictures = 0;
  for (const SampleBundle& b : bundles) {
    bundleBytes += static_cast<std::int64_t>(b.bytes.size());
    pictureBytes += static_cast<std::int64_t>(b.pictureBytes);
    pictures += static_cast<std::int64_t>(b.pictures.size());
  }
  std::int64_t pixelBytes = 0, perPass = 0;
  for (auto _ : state) {
    perPass = 0;
    std::string error;
    for (const SampleBundle& b : bundles) {
      const std::int64_t pixels =
          fromFiles ? LoadPictures(engine::AssetBundle::LoadFromFile(b.path, "bench"), b.pictures, error)
                    : LoadPictures(b.bytes, b.pictures, error);
      if (pixels < 0) {
        error = b.path + ": " + error;
        break;
      }
      perPass += pixels;
    }
    if (!error.empty()) {
      benchsupport::Fail(state, error);
      break;
    }
    pixelBytes += perPass;
  }
  state.SetItemsProcessed(state.iterations() * pictures);
  state.SetBytesProcessed(state.iterations() * bundleBytes);
  state.counters["pixel_MB/s"] = benchmark::Counter(static_cast<double>(pixelBytes) / 1e6, benchmark::Counter::kIsRate);
  state.counters["bundles"] = static_cast<double>(bundles.size());
  state.counters["pictures"] = static_cast<double>(pictures);
  state.counters["bundle_MB"] = static_cast<double>(bundleBytes) / 1e6;
  state.counters["picture_MB"] = static_cast<double>(pictureBytes) / 1e6;  // the pictures' share of the bundles
  state.counters["pixel_MB"] = static_cast<double>(perPass) / 1e6;
}
void BM_SamplePicturesFromBundles(benchmark::State& state) { SamplePictures(state, false); }
void BM_SamplePicturesFromBundleFiles(benchmark::State& state) { SamplePictures(state, true); }
BENCHMARK(BM_SamplePicturesFromBundles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SamplePicturesFromBundleFiles)->Unit(benchmark::kMillisecond);

}  // namespace

AVG_BENCH_MAIN();
