// The game's resource layer: loading and releasing 1,000 small assets
// through the bundle facade (out of one shared bundle, and each out of a
// bundle of its own), a request for a pooled loader, and one collection
// over 10,000 idle loaders. A run fails when a load is refused or does not
// answer ok within a few seconds of frames.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "bench/BenchSupport.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ZipArchive.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/loaders/KResourceModule.h"
#include "src/core/AppEngine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kAssets = 1000;

std::string AssetName(int i) { return "a" + std::to_string(i); }

// The archive is built in memory and written in one call. The parent folders are made first, so a
// caller may name a nested path such as "bytefile/a7..bytes" without preparing it.
void WriteZip(const fs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  engine::ZipWriter zip;
  for (const auto& [name, text] : entries) zip.Add(name, text);
  std::vector<std::uint8_t> bytes = zip.Finish();
  fs::create_directories(path.parent_path());
  engine::File::WriteBytes(path.string(), bytes);
}

// A packed folder: "image/bench" with 1,000 small text assets, and
// "bytefile/a0" .. "bytefile/a999" with one each; the manifest lists them.
struct BenchData {
  std::string root;
  BenchData() {
    std::string tmpl = (fs::temp_directory_path() / "avg-resbench-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer and tmpl then holds
    // the real folder name.
    root = mkdtemp(tmpl.data()) ? tmpl : std::string();
    fs::path bundles = fs::path(root) / "packed/Bundles/Android";
    std::vector<std::pair<std::string, std::string>> shared;
    // The shared bundle is the first element of the list, which lets each entry added in the loop
    // begin with a comma. For i = 7 the loop appends an entry named "bytefile/a7..bytes", the same
    // string its archive is saved under; the two have to stay equal.
    std::string manifest = R"({"bundles": [{"name": "image/bench..bytes", "dependencies": []})";
    for (int i = 0; i < kAssets; ++i) {
      shared.emplace_back(AssetName(i) + ".txt", "small asset " + std::to_string(i));
      WriteZip(bundles / ("bytefile/" + AssetName(i) + "..bytes"), {{AssetName(i) + ".bytes", "row"}});
      manifest += R"(, {"name": "bytefile/)" + AssetName(i) + R"(..bytes", "dependencies": []})";
    }
    manifest += "]}";
    WriteZip(bundles / "image/bench..bytes", shared);
    WriteZip(bundles / "Android", {{"AssetBundleManifest.manifest", manifest}});
    fs::create_directories(fs::path(root) / "persistent");
    fs::create_directories(fs::path(root) / "resources");
    // The extension given here is the ending of every bundle name written above, apart from the
    // manifest's own archive, so a change to one needs the other.
    engine::File::WriteText((fs::path(root) / "resources/AppConfigs.ini").string(), "[Corvex]\nAssetBundleExt = .bytes\n"
                             "[GameDefineConfig]\nScreenWidth = 1280\nScreenHeight = 720\n");
  }
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  ~BenchData() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
};

// The folders, a runtime and the resource module for one benchmark.
class Session {
 public:
  Session() {
    // Static, so the 1,002 archives are written once, by the first session, and shared by all
    // later ones; the folder is removed when the process exits. The paths are set anew each time
    // because the destructor resets them.
    static BenchData data;
    engine::Paths::SetPackedDataPath(data.root + "/packed");
    engine::Paths::SetPersistentDataPath(data.root + "/persistent");
    engine::Paths::SetResourcesPath(data.root + "/resources");
    avg::AppEngine::PreloadConfigs(true);
    rt = std::make_unique<engine::Runtime>();
    avg::KResourceModule::Instance();
    avg::AssetBundleLoader::PreLoadManifest(true);
  }
  // Idle loaders are collected while the runtime still exists; the paths go back last, after
  // everything that was set up under them.
  ~Session() {
    avg::KResourceModule::Collect();
    rt.reset();
    engine::Paths::Reset();
  }
  std::unique_ptr<engine::Runtime> rt;
};

void LoadAndRelease(benchmark::State& state, bool sharedBundle) {
  Session session;
  std::vector<avg::AssetFileLoader*> loaders(kAssets);
  std::int64_t frames = 0;
  constexpr int kMaxFrames = 300;  // ten seconds of frames for the whole set
  for (auto _ : state) {
    int answered = 0, failed = 0;
    for (int i = 0; i < kAssets; ++i) {
      // The conditional yields the counter itself, not a copy, so one increment serves both
      // outcomes.
      auto handle = [&answered, &failed](bool ok, const avg::ResourceObject&) { ++(ok ? answered : failed); };
      loaders[i] = sharedBundle ? avg::BundleResourceFunc::LoadImage("image/bench", AssetName(i), handle)
                                : avg::BundleResourceFunc::LoadByteFile(AssetName(i), handle);
    }
    int stepped = 0;
    // Answers may come during the calls above, in which case no frame is stepped. A load that
    // never calls back keeps the sum short of 1,000, and the frame cap ends the wait.
    while (answered + failed < kAssets && stepped < kMaxFrames) {
      session.rt->RunFrames(1);
      ++stepped;
    }
    frames += stepped;
    // Releasing comes before the check below, so a failed run leaves the loop without holding
    // loaders. A null entry is a load that gave no loader.
    for (avg::AssetFileLoader* loader : loaders)
      if (loader) loader->Release();
    // Collected inside the timed loop: the cost of letting go counts, and idle loaders are dropped
    // before the next iteration asks for the same names.
    avg::KResourceModule::Collect();
    // Comparing successes alone catches refusals and silence alike: 990 loaded and 4 failed means
    // 6 never answered.
    if (answered != kAssets) {
      benchsupport::Fail(state, std::to_string(answered) + " of " + std::to_string(kAssets) + " assets loaded (" +
                                    std::to_string(failed) + " failed)");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kAssets);
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
}

void BM_Facade1000AssetsOneBundle(benchmark::State& state) { LoadAndRelease(state, true); }
void BM_Facade1000AssetsOwnBundles(benchmark::State& state) { LoadAndRelease(state, false); }
BENCHMARK(BM_Facade1000AssetsOneBundle)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Facade1000AssetsOwnBundles)->Unit(benchmark::kMillisecond);

// A loader kind that finishes when told to.
class IdleLoader : public avg::AbstractResourceLoader {
 public:
  static constexpr std::string_view kKindName = "IdleLoader";
  static IdleLoader* Load(std::string_view key) { return AutoNew<IdleLoader>(key); }
  // Finishes with a marker object instead of a loaded asset, so the benchmarks measure the pool's
  // bookkeeping and no file reading.
  void Finish() { OnFinish(avg::ResourceObject::Marker(avg::KResourceModule::Instance())); }

 protected:
  // The base class template code creates the loader and has to reach the protected Init.
  friend class avg::AbstractResourceLoader;
  void Init(std::string_view url) { AbstractResourceLoader::Init(url); }
};

void BM_RequestPooledLoader(benchmark::State& state) {
  Session session;
  // This first reference is held until after the loop, so the loader stays in use and each
  // iteration times one lookup and one release.
  IdleLoader* loader = IdleLoader::Load("ui/uimain/uimain");
  loader->Finish();
  for (auto _ : state) {
    IdleLoader* again = IdleLoader::Load("ui/uimain/uimain");
    // Pooling is checked by pointer identity; a different loader is released here, while the first
    // one is released after the loop on either path.
    if (again != loader) {
      benchsupport::Fail(state, "the request made a new loader instead of the pooled one");
      if (again) again->Release();
      break;
    }
    again->Release();
    benchmark::DoNotOptimize(again);
  }
  loader->Release();
}
BENCHMARK(BM_RequestPooledLoader);

void BM_CollectOver10000IdleLoaders(benchmark::State& state) {
  Session session;
  const int count = static_cast<int>(state.range(0));
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("image/bench/" + AssetName(i));
  for (auto _ : state) {
    state.PauseTiming();
    // Each loader is finished and then released, which leaves it idle and ready to collect. The
    // untimed refill is needed every iteration, since the collection empties the pool.
    for (const std::string& key : keys) {
      IdleLoader* loader = IdleLoader::Load(key);
      loader->Finish();
      loader->Release();
    }
    state.ResumeTiming();
    avg::KResourceModule::Collect();
    state.PauseTiming();
    // Counted before the frame runs, so the collection itself must have brought the count to zero;
    // the frame afterwards only frees memory and stays untimed.
    const int left = avg::AbstractResourceLoader::GetCount<IdleLoader>();
    session.rt->RunFrames(1);  // frees the disposed loaders
    if (left != 0) {
      benchsupport::Fail(state, std::to_string(left) + " idle loaders were not collected");
      break;
    }
    state.ResumeTiming();
  }
  // Items are loaders, not collections: 5 iterations over 10,000 count as 50,000.
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CollectOver10000IdleLoaders)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

AVG_BENCH_MAIN();
