// Where relative paths resolve, the byte and fetch loaders, and bundle
// loaders with their manifest dependencies.
#include "ResourceFixture.h"
#include "engine/core/GameObject.h"
#include "src/assets/loaders/KAssetBundleParser.h"

namespace restest {
namespace {

using avg::AbstractResourceLoader;
using avg::AssetBundleLoader;
using avg::GetResourceFullPathType;
using avg::HotBytesLoader;
using avg::KResourceModule;
using avg::KResourcePathPriorityType;
using avg::LoaderMode;

// The braces pick the vector's iterator-range constructor, so the result is the characters alone
// with no terminating zero.
std::vector<std::uint8_t> Text(std::string_view s) { return {s.begin(), s.end()}; }

class ResourceModuleTest : public ResourceTest {
 protected:
  void TearDown() override {
    // Path priority and parser mode are static settings that outlive a test. Resetting them here
    // lets a test change either without affecting the next, even if it stops early on a failed
    // assertion.
    KResourceModule::SetResourcePathPriorityType(KResourcePathPriorityType::PersistentDataPathPriority);
    avg::KAssetBundleParser::SetMode(avg::CAssetBundleParserMode::Sync);
    ResourceTest::TearDown();
  }
};

TEST_F(ResourceModuleTest, ModuleLivesOnItsOwnKeptObject) {
  KResourceModule* module = KResourceModule::Instance();
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module->Owner().Name(), "_ResourceModule_");
  // The module sits in the runtime's kept scene, apart from objects that tests create, and asking
  // for the instance again does not make another.
  EXPECT_EQ(module->Owner().GetScene(), &rt->KeptScene());
  EXPECT_EQ(KResourceModule::Instance(), module);
  EXPECT_EQ(KResourceModule::BundlesPathRelative(), "Bundles/Android/");
  EXPECT_EQ(KResourceModule::ProductPathWithoutFileProtocol(), Packed().packed + "/");
  EXPECT_EQ(KResourceModule::ProductPathWithProtocol(), "file://" + Packed().packed + "/");
  EXPECT_EQ(KResourceModule::DocumentResourcesPath(), "file://" + persistent + "/");
}

TEST_F(ResourceModuleTest, PlatformNameAndTextureScaleFollowTheQuality) {
  struct Case {
    avg::KResourceQuality quality;
    const char* platform;
    float scale;
  };
  for (const Case& c : {Case{avg::KResourceQuality::Sd, "Android", 0.5f}, Case{avg::KResourceQuality::Hd, "AndroidHD", 1},
                        Case{avg::KResourceQuality::Ld, "AndroidLD", 0.25f}}) {
    KResourceModule::SetQuality(c.quality);
    EXPECT_EQ(KResourceModule::BuildPlatformName(), c.platform);
    EXPECT_FLOAT_EQ(KResourceModule::TextureScale(), c.scale);
  }
  // TearDown does not restore the quality, and later tests expect the plain Android folder, so it
  // is set back here.
  KResourceModule::SetQuality(avg::KResourceQuality::Sd);
}

TEST_F(ResourceModuleTest, RelativePathsResolvePersistentFirstThenPacked) {
  const std::string packedOnly = std::string(kBundles) + "image/bg/day..bytes";
  const std::string both = std::string(kBundles) + "ui/uimain..bytes";
  const std::string persistentOnly = "patch/extra.bin";
  // The same relative path now exists in both folders. Only its location is looked up, so the
  // content need not be a real bundle.
  WritePersistent(both, Text("patched"));
  WritePersistent(persistentOnly, Text("extra"));
  const std::string packedRoot = Packed().packed + "/";
  const std::string docRoot = persistent + "/";
  struct Case {
    const char* name;
    KResourcePathPriorityType priority;
    std::string url;
    GetResourceFullPathType type;
    std::string path;  // without protocol
  };
  // The two priorities are not mirror images. Persistent first falls back to the packed folder,
  // while packed first does not fall back to the persistent one, so a file found only there is
  // Invalid.
  const std::vector<Case> cases = {
      {"packed only", KResourcePathPriorityType::PersistentDataPathPriority, packedOnly, GetResourceFullPathType::InApp,
       packedRoot + packedOnly},
      {"both: persistent wins", KResourcePathPriorityType::PersistentDataPathPriority, both,
       GetResourceFullPathType::InDocument, docRoot + both},
      {"both, packed first", KResourcePathPriorityType::InAppPathPriority, both, GetResourceFullPathType::InApp,
       packedRoot + both},
      {"persistent only", KResourcePathPriorityType::PersistentDataPathPriority, persistentOnly,
       GetResourceFullPathType::InDocument, docRoot + persistentOnly},
      {"persistent only, packed first", KResourcePathPriorityType::InAppPathPriority, persistentOnly,
       GetResourceFullPathType::Invalid, ""},
      {"nowhere", KResourcePathPriorityType::PersistentDataPathPriority, "no/such.file",
       GetResourceFullPathType::Invalid, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KResourceModule::SetResourcePathPriorityType(c.priority);
    LogCapture capture;
    std::optional<std::string> plain, withProtocol;
    EXPECT_EQ(KResourceModule::GetResourceFullPath(c.url, false, plain, true), c.type);
    // Same lookup with the last argument false. The single message expected below means that only
    // the call passing true logs a miss.
    KResourceModule::GetResourceFullPath(c.url, true, withProtocol, false);
    if (c.type == GetResourceFullPathType::Invalid) {
      EXPECT_FALSE(plain.has_value());
      EXPECT_EQ(capture.Count("[Not Found] StreamingAssetsPath Url Resource: " + c.url), 1);
    } else {
      // Comparing the optional itself, not its value, makes an unexpectedly empty result a failed
      // check instead of undefined behaviour.
      EXPECT_EQ(plain, c.path);
      EXPECT_EQ(withProtocol, "file://" + c.path);
    }
    EXPECT_EQ(KResourceModule::ContainsResourceUrl(c.url), c.type != GetResourceFullPathType::Invalid);
  }
  EXPECT_TRUE(KResourceModule::IsResourceExist(persistentOnly));  // whatever the priority
  EXPECT_FALSE(KResourceModule::IsResourceExist("no/such.file"));
  // The name replaces {0} and the extension is appended, so ui/{0} with uimain gives
  // ui/uimain.bytes.
  EXPECT_EQ(KResourceModule::GetAssetBundlePath("ui/{0}", "uimain"), "ui/uimain.bytes");
}

TEST_F(ResourceModuleTest, ByteLoaderReadsSyncAtOnceAndAsyncOnALaterFrame) {
  const std::string path = std::string(kBundles) + "bytefile/roledata..bytes";
  const auto expected = PackedBytes(path);
  // PackedBytes returns an empty vector for a file it cannot read, so this stops the test before a
  // comparison with nothing.
  ASSERT_FALSE(expected.empty());

  HotBytesLoader* sync = HotBytesLoader::Load(path, LoaderMode::Sync);
  ASSERT_TRUE(sync->IsCompleted());
  EXPECT_EQ(*sync->Bytes(), expected);
  // Disposes at once so that the key leaves the pool. Otherwise the next Load would return this
  // finished loader with the packed bytes instead of reading the new persistent file.
  sync->Release(true);

  WritePersistent(path, Text("from the persistent folder"));
  HotBytesLoader* async = HotBytesLoader::Load(path, LoaderMode::Async);
  // No frame has run since Load, so an asynchronous loader must still be pending even though its
  // file is on disk.
  EXPECT_FALSE(async->IsCompleted());
  ASSERT_TRUE(RunUntil([&] { return async->IsCompleted(); }));
  ASSERT_TRUE(async->IsSuccess());
  EXPECT_EQ(*async->Bytes(), Text("from the persistent folder"));
  async->Release(true);
}

TEST_F(ResourceModuleTest, ByteLoaderOfAMissingFileFinishesWithNothing) {
  for (LoaderMode mode : {LoaderMode::Sync, LoaderMode::Async}) {
    SCOPED_TRACE(static_cast<int>(mode));
    // Starts before Load, because the synchronous mode already fails and logs inside that call.
    LogCapture capture;
    Answer answer;
    HotBytesLoader* loader = HotBytesLoader::Load("no/such.file", mode);
    // Registered after Load on purpose. In synchronous mode the loader has already finished and
    // answers at once, in asynchronous mode it answers later; both must give exactly one call.
    loader->AddCallback(answer.Callback());
    ASSERT_TRUE(RunUntil([&] { return loader->IsCompleted(); }));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(loader->Bytes(), nullptr);
    EXPECT_EQ(capture.Count("[Not Found] StreamingAssetsPath Url Resource: no/such.file"), 1);
    EXPECT_EQ(capture.Count("[HotBytesLoader]Error Path: no/such.file"), 1);
    // Drops the failed loader so that the second mode really tries again and logs its own messages
    // under the same key.
    loader->Release(true);
  }
}

TEST_F(ResourceModuleTest, AtMostFifteenFetchesRunAtOnce) {
  std::vector<avg::KWWWLoader*> loaders;
  for (int i = 0; i < 20; ++i) {
    std::string name = "f" + std::to_string(i);
    // Each file holds its own name, which lets the size be checked from the URL alone.
    WritePersistent(name, Text(name));
    loaders.push_back(avg::KWWWLoader::Load("file://" + persistent + "/" + name));
  }
  int most = 0;
  ASSERT_TRUE(RunUntil([&] {
    // Sampled on each check, so the maximum covers the run between frames and not just its start.
    most = std::max(most, avg::KWWWLoader::WWWLoadingCount());
    for (auto* l : loaders)
      if (!l->IsCompleted()) return false;
    return true;
  }));
  // Equality checks both sides: with twenty requests the limit is reached, and no sample goes
  // above it.
  EXPECT_EQ(most, avg::KWWWLoader::MAX_WWW_COUNT);
  EXPECT_EQ(avg::KWWWLoader::WWWLoadingCount(), 0);
  for (auto* l : loaders) {
    EXPECT_TRUE(l->IsSuccess());
    // The length after the last slash is the file name's, and so the content's: for f12 the slash
    // lies 4 before the end, giving 4 - 1 = 3 bytes.
    EXPECT_EQ(l->Size(), l->Url().size() - l->Url().rfind('/') - 1);
    l->Release();
  }
}

TEST_F(ResourceModuleTest, BundleLoadsItsDependenciesFirstAndSharesThem) {
  std::vector<std::string> order;
  // The handler captures a local by reference, so it has to be cleared before the test ends.
  AssetBundleLoader::SetNewAssetBundleLoaderEvent([&](const std::string& url) { order.push_back(url); });
  AssetBundleLoader* main = AssetBundleLoader::Load("ui/uimain..bytes");
  AssetBundleLoader* other = AssetBundleLoader::Load("UI/UIOther..bytes");  // pooled lower case
  AssetBundleLoader::SetNewAssetBundleLoaderEvent(nullptr);
  // The event reports a loader's creation, not its end, so uimain comes before the atlas it
  // depends on. The atlas appears once because uiother finds it already pooled.
  EXPECT_EQ(order, (std::vector<std::string>{"ui/uimain..bytes", "atlas/common..bytes", "ui/uiother..bytes"}));
  ASSERT_TRUE(RunUntil([&] { return main->IsCompleted() && other->IsCompleted(); }));
  ASSERT_TRUE(main->IsSuccess());
  ASSERT_TRUE(other->IsSuccess());
  // The differing case still finds the pooled loader, but the request adds a reference, which the
  // next line gives back.
  EXPECT_EQ(AssetBundleLoader::Load("UI/UIMAIN..BYTES"), main);
  main->Release();

  AssetBundleLoader* atlas = AbstractResourceLoader::Find<AssetBundleLoader>("atlas/common..bytes");
  ASSERT_NE(atlas, nullptr);
  // One reference for each of the two dependants. Find adds none.
  EXPECT_EQ(atlas->RefCount(), 2);
  EXPECT_TRUE(atlas->IsSuccess());
  EXPECT_TRUE(main->Bundle()->Contains("uimain"));

  main->Release(true);
  EXPECT_EQ(atlas->RefCount(), 1);  // the other dependant still needs it
  EXPECT_TRUE(BundleLoaded("atlas/common..bytes"));
  EXPECT_FALSE(BundleLoaded("ui/uimain..bytes"));
  // Releasing the last dependant also frees the atlas within the same call, with no frame or
  // collection in between.
  other->Release(true);
  EXPECT_FALSE(BundleLoaded("atlas/common..bytes"));
  EXPECT_FALSE(BundleLoaded("ui/uiother..bytes"));
}

TEST_F(ResourceModuleTest, BundleOpensOnItsFileUnlessAFilterMustSeeItsBytes) {
  for (avg::CAssetBundleParserMode mode : {avg::CAssetBundleParserMode::Sync, avg::CAssetBundleParserMode::Async}) {
    for (bool filtered : {false, true}) {
      SCOPED_TRACE(std::string(mode == avg::CAssetBundleParserMode::Sync ? "sync" : "async") +
                   (filtered ? ", filtered" : ", from the file"));
      avg::KAssetBundleParser::SetMode(mode);
      int seen = 0;
      // Without a filter the bundle must open without one being asked for; with one, the filter
      // must see the bytes exactly once. It returns them unchanged, so the bundle loads the same
      // either way.
      if (filtered)
        avg::KAssetBundleParser::SetBundleBytesFilter([&](const std::string& path, std::vector<std::uint8_t> bytes) {
          EXPECT_EQ(path, "image/bg/day..bytes");
          ++seen;
          return bytes;
        });
      AssetBundleLoader* loader = AssetBundleLoader::Load("image/bg/day..bytes");
      ASSERT_TRUE(RunUntil([&] { return loader->IsCompleted(); }));
      ASSERT_TRUE(loader->IsSuccess());
      EXPECT_TRUE(loader->Bundle()->Contains("day"));
      EXPECT_NE(loader->Bundle()->LoadAsset("day"), nullptr);
      EXPECT_EQ(seen, filtered ? 1 : 0);
      // Disposed at once, so the next combination of mode and filter loads the bundle again
      // instead of getting this one from the pool.
      loader->Release(true);
      // The filter refers to seen, which ends with this iteration, so it must not stay installed.
      avg::KAssetBundleParser::ResetSettings();
    }
  }
  // The fixture's capture spans all four combinations, so an error logged in any of them fails
  // here even if the load succeeded.
  for (const auto& line : log->lines) EXPECT_NE(line.kind, engine::LogKind::Error) << line.text;
}

TEST_F(ResourceModuleTest, BundleThatCannotBeReadFinishesWithNothing) {
  // With the default priority the persistent folder is searched first, so this file is found and
  // read, and the failure comes from its content.
  WritePersistent(std::string(kBundles) + "image/broken..bytes", Text("not an archive"));
  struct Case {
    const char* url;
    const char* logged;
  };
  // Two different failures, one with no bytes to read and one with bytes that hold no bundle. They
  // are told apart by the message; the outcome for the caller is the same.
  for (const Case& c : {Case{"image/missing..bytes", "[AssetBundleLoader]Error Load Bytes AssetBundle: image/missing..bytes"},
                        Case{"image/broken..bytes", "No bundle in the fetched bytes: image/broken..bytes"}}) {
    SCOPED_TRACE(c.url);
    LogCapture capture;
    bool called = false, ok = true;
    // A marker that is not null and is never dereferenced. Together with ok starting as true, it
    // shows that the callback really delivered null and false.
    engine::AssetBundle* got = reinterpret_cast<engine::AssetBundle*>(1);
    AssetBundleLoader* loader = AssetBundleLoader::Load(c.url, [&](bool isOk, engine::AssetBundle* b) {
      called = true;
      ok = isOk;
      got = b;
    });
    ASSERT_TRUE(RunUntil([&] { return loader->IsCompleted(); }));
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
    EXPECT_EQ(got, nullptr);
    EXPECT_TRUE(loader->IsError());
    EXPECT_EQ(capture.Count(c.logged), 1);
    loader->Release(true);
  }
}

TEST_F(ResourceModuleTest, FailedBundleIsReadAgainOnceTheFileExists) {
  const std::string url = "image/late..bytes";
  AssetBundleLoader* first = AssetBundleLoader::Load(url);
  ASSERT_TRUE(RunUntil([&] { return first->IsCompleted(); }));
  EXPECT_TRUE(first->IsError());
  first->Release(true);
  // The byte loader under the bundle has to leave the pool along with it. If the failed one
  // stayed, the second attempt would be answered from it without looking at the disk.
  EXPECT_EQ(AbstractResourceLoader::Find<HotBytesLoader>(std::string(kBundles) + url), nullptr);

  // Valid bundle bytes stored under the missing name. The URL is unchanged, so only the presence
  // of the file differs between the two attempts.
  WritePersistent(std::string(kBundles) + url, PackedBytes(std::string(kBundles) + "image/bg/day..bytes"));
  AssetBundleLoader* second = AssetBundleLoader::Load(url);
  ASSERT_TRUE(RunUntil([&] { return second->IsCompleted(); }));
  EXPECT_TRUE(second->IsSuccess());
  second->Release(true);
}

TEST_F(ResourceModuleTest, BundleReleasedWhileParsingReportsNothing) {
  avg::KAssetBundleParser::SetMode(avg::CAssetBundleParserMode::Async);
  bool called = false, ok = true;
  AssetBundleLoader* loader = AssetBundleLoader::Load("image/bg/day..bytes", [&](bool isOk, engine::AssetBundle*) {
    called = true;
    ok = isOk;
  });
  // Keeps the loader alive through its release and the collection, so its state can still be read.
  auto keep = loader->shared_from_this();
  // Waits for a loader that is at least half done but not completed, the window in which the
  // release has to fall. The asynchronous mode set above is needed for such a window.
  ASSERT_TRUE(RunUntil([&] { return loader->Progress() >= 0.5f; }));
  ASSERT_FALSE(loader->IsCompleted());
  loader->Release();
  // The callback is still called after the release, but with ok false, so a waiting caller is not
  // left without an answer.
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_FALSE(ok);
  EXPECT_TRUE(loader->IsError());
  avg::KResourceModule::Collect();
  rt->RunFrames(3);  // the parse that was still running unloads its bundle when it ends
  EXPECT_FALSE(BundleLoaded("image/bg/day..bytes"));
}

TEST_F(ResourceModuleTest, ManifestIsReadOnceAndItsBytesKept) {
  // The manifest lies inside the platform folder and bears its name, giving
  // Bundles/Android/Android.
  const std::string manifest = std::string(kBundles) + "Android";
  HotBytesLoader* bytes = AbstractResourceLoader::Find<HotBytesLoader>(manifest);
  ASSERT_NE(bytes, nullptr);
  // The fixture's SetUp loaded it, and this one reference is kept for the run. That is why the
  // fixture's TearDown allows one byte loader to remain.
  EXPECT_EQ(bytes->RefCount(), 1);
  // With false, a manifest that is already loaded is left alone: the same byte loader stays and
  // its count does not grow.
  AssetBundleLoader::PreLoadManifest(false);
  EXPECT_EQ(AbstractResourceLoader::Find<HotBytesLoader>(manifest), bytes);
  EXPECT_EQ(bytes->RefCount(), 1);
  EXPECT_EQ(log->Count("Assert Failed!"), 0);
}

}  // namespace
}  // namespace restest
