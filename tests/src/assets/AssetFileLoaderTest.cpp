// Single assets out of bundles (or the built-in resource folder): pool keys,
// shared bundle loaders, sync and async completion and failures.
#include "ResourceFixture.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Texture.h"

namespace restest {
namespace {

using avg::AbstractResourceLoader;
using avg::AssetBundleLoader;
using avg::AssetFileLoader;
using avg::LoaderMode;
using avg::NewAssetFileLoader;

std::string TextOf(const avg::ResourceObject& r) {
  auto text = r.Get<engine::TextAsset>();
  return text ? std::string(text->Text()) : std::string("<none>");
}

class AssetFileLoaderTest : public ResourceTest {};

TEST_F(AssetFileLoaderTest, SameBundleAndAssetShareOneLoader) {
  // The pool key is the bundle name, a slash and the asset name, so "effect/spark" with "spark"
  // becomes "effect/spark/spark". Equal keys share a loader; "glow" gets its own loader on the
  // same bundle.
  AssetFileLoader* a = AssetFileLoader::newLoad("effect/spark", "spark", nullptr, LoaderMode::Async);
  AssetFileLoader* b = AssetFileLoader::newLoad("effect/spark", "spark", nullptr, LoaderMode::Async);
  AssetFileLoader* glow = AssetFileLoader::newLoad("effect/spark", "glow", nullptr, LoaderMode::Async);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->RefCount(), 2);
  EXPECT_EQ(a->Url(), "effect/spark/spark");
  EXPECT_NE(glow, a);
  AssetBundleLoader* bundle = a->BundleLoader();
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(glow->BundleLoader(), bundle);
  EXPECT_EQ(bundle->Url(), "effect/spark..bytes");
  EXPECT_EQ(bundle->RefCount(), 2);  // once per asset loader
  ASSERT_TRUE(RunUntil([&] { return a->IsCompleted() && glow->IsCompleted(); }));
  EXPECT_EQ(TextOf(a->ResultObject()), "spark");
  EXPECT_EQ(TextOf(glow->ResultObject()), "glow");
  EXPECT_FLOAT_EQ(a->Progress(), 1);
  // a and b are the same loader with a count of 2, so it is released twice through a.
  a->Release();
  a->Release();
  // The true argument collects at once instead of waiting for the periodic collection. Both asset
  // loaders have let go of the bundle by then, so it is unloaded when the call returns.
  glow->Release(true);
  EXPECT_FALSE(BundleLoaded("effect/spark..bytes"));
}

TEST_F(AssetFileLoaderTest, NamesAndResultsByOperation) {
  struct Case {
    const char* name;
    std::function<AssetFileLoader*(avg::LoaderDelgate)> load;
    const char* key;        // "" for a loader outside the pool
    const char* bundleUrl;  // what the bundle loader is pooled as
    // A null pointer marks the atlas case, where the kind of the asset is checked instead of a
    // text.
    const char* text;       // the text asset delivered, or "" for the bundle itself
  };
  const std::vector<Case> cases = {
      {"newLoad", [](auto cb) { return AssetFileLoader::newLoad("bytefile/roledata", "roledata", cb, LoaderMode::Async); },
       "bytefile/roledata/roledata", "bytefile/roledata..bytes", "role table"},
      {"newLoad of no asset: the bundle",
       [](auto cb) { return AssetFileLoader::newLoad("effect/spark", "", cb, LoaderMode::Async); }, "effect/spark/",
       "effect/spark..bytes", ""},
      {"path-based, mixed case",
       [](auto cb) { return AssetFileLoader::Load("pics/MixedCase", cb, LoaderMode::Async); }, "pics/MixedCase.bytes",
       "pics/mixedcase.bytes", "mixed"},
      {"path-based, asset name with a dot",
       [](auto cb) { return AssetFileLoader::Load("atlas/common.spriteatlas", cb, LoaderMode::Async); },
       "atlas/common.spriteatlas.bytes", "atlas/common.spriteatlas.bytes", nullptr},
      {"not pooled", [](auto cb) { return AssetFileLoader::newLoadCreateNew("effect/spark", "glow", cb, LoaderMode::Async); },
       "", "effect/spark..bytes", "glow"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer;
    AssetFileLoader* loader = c.load(answer.Callback());
    if (*c.key) {
      EXPECT_EQ(loader->Url(), c.key);
      EXPECT_EQ(AbstractResourceLoader::Find<AssetFileLoader>(c.key), loader);
    } else {
      EXPECT_TRUE(loader->IsForceNew());
      // A loader made outside the pool is not counted. The zero also depends on the case before
      // having emptied the pool with Release(true).
      EXPECT_EQ(AbstractResourceLoader::GetCount<AssetFileLoader>(), 0);
    }
    ASSERT_NE(loader->BundleLoader(), nullptr);
    // newLoad adds "." and the extension to the bundle name, which gives "..bytes". The path-based
    // Load adds the extension alone and lowercases the bundle only: "pics/MixedCase" is pooled
    // under "pics/MixedCase.bytes" but opens "pics/mixedcase.bytes".
    EXPECT_EQ(loader->BundleLoader()->Url(), c.bundleUrl);
    ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
    EXPECT_TRUE(answer.ok);
    // The null test has to come first, because the next branch reads the first character of the
    // text.
    if (!c.text) {
      ASSERT_NE(answer.result.Asset(), nullptr);
      EXPECT_EQ(answer.result.Asset()->Kind(), "atlas");
    } else if (!*c.text) {
      ASSERT_NE(answer.result.Bundle(), nullptr);
      EXPECT_EQ(answer.result.Bundle(), loader->BundleLoader()->Bundle());
    } else {
      EXPECT_EQ(TextOf(answer.result), c.text);
    }
    loader->Release(true);
    // Releasing the asset loader must also return its bundle reference; one left over would keep
    // the bundle pooled and spoil the counts of the next case.
    EXPECT_EQ(AbstractResourceLoader::GetCount<AssetBundleLoader>(), 0);
  }
}

TEST_F(AssetFileLoaderTest, SyncModeFinishesTheWholeChainInsideTheCall) {
  Answer answer;
  AssetFileLoader* loader = AssetFileLoader::newLoad("ui/uimain", "uimain", answer.Callback(), LoaderMode::Sync);
  EXPECT_EQ(answer.calls, 1);
  EXPECT_TRUE(answer.ok);
  EXPECT_NE(answer.result.Get<engine::TemplateAsset>(), nullptr);
  // The ui bundle depends on this atlas bundle, so sync mode has to finish the dependency inside
  // the call as well, not just the bundle that was asked for.
  EXPECT_TRUE(AbstractResourceLoader::Find<AssetBundleLoader>("atlas/common..bytes")->IsCompleted());
  loader->Release(true);

  Answer byPath;
  AssetFileLoader* viaModule = avg::KResourceModule::LoadBundle("pics/MixedCase", byPath.Callback());
  // LoadBundle is given no mode here and has still answered by the time it returns.
  EXPECT_EQ(byPath.calls, 1);
  EXPECT_EQ(TextOf(byPath.result), "mixed");
  viaModule->Release(true);
}

TEST_F(AssetFileLoaderTest, AsyncAnswersOnALaterFrameThenInsideTheCall) {
  Answer first;
  AssetFileLoader* loader = AssetFileLoader::newLoad("image/bg/day", "day", first.Callback(), LoaderMode::Async);
  EXPECT_EQ(first.calls, 0);
  int frames = 0;
  // The frames run while waiting are written to the last argument; a value above zero confirms
  // that the answer did not come inside the call.
  ASSERT_TRUE(RunUntil([&] { return first.calls > 0; }, 300, &frames));
  EXPECT_GT(frames, 0);
  ASSERT_TRUE(first.ok);
  EXPECT_NE(first.result.Get<engine::Texture>(), nullptr);

  Answer second;
  AssetFileLoader* again = AssetFileLoader::newLoad("image/bg/day", "day", second.Callback(), LoaderMode::Async);
  EXPECT_EQ(again, loader);
  EXPECT_EQ(second.calls, 1);  // already finished: inside the call
  EXPECT_EQ(second.result.Asset(), first.result.Asset());
  // The two requests share one loader with two references. The first release leaves it alive; the
  // second drops the count to zero and collects it at once.
  loader->Release();
  again->Release(true);
}

TEST_F(AssetFileLoaderTest, MissingBundleOrAssetAnswersNotOk) {
  struct Case {
    const char* abname;
    const char* filename;
    // The log lines expected exactly once. A missing bundle is reported by the bundle loader and
    // again by the asset loader, while a missing asset in a good bundle gives a single line.
    std::vector<const char*> logged;
  };
  const std::vector<Case> cases = {
      {"effect/none", "none",
       {"[AssetBundleLoader]Error Load Bytes AssetBundle: effect/none..bytes",
        "[AssetFileLoader]Load BundleLoader Failed(Error) when Finished: effect/none/none"}},
      {"effect/spark", "nothere", {"Asset is NULL: effect/spark/nothere"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filename);
    // A capture for each case keeps the lines logged by one case out of the counts of the next.
    LogCapture capture;
    Answer answer;
    AssetFileLoader* loader = AssetFileLoader::newLoad(c.abname, c.filename, answer.Callback(), LoaderMode::Async);
    ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
    EXPECT_FALSE(answer.ok);
    EXPECT_TRUE(answer.result.IsNull());
    for (const char* line : c.logged) EXPECT_EQ(capture.Count(line), 1) << line;
    loader->Release(true);
    // Releasing a loader whose load failed must not give its bundle back a second time; either of
    // these messages would show a count that went below zero or a repeated disposal.
    EXPECT_EQ(capture.Count("RefCount< 0"), 0);
    EXPECT_EQ(capture.Count("Too many dipose"), 0);
  }
}

TEST_F(AssetFileLoaderTest, ReleasedWhileItsBundleLoadsGivesTheBundleBackOnce) {
  Answer answer;
  AssetFileLoader* loader = AssetFileLoader::newLoad("ui/uimain", "uimain", answer.Callback(), LoaderMode::Async);
  // This shared pointer keeps the bundle loader's object alive after the pool has let go of it, so
  // its count and state can still be read below.
  auto bundle = std::static_pointer_cast<AssetBundleLoader>(loader->BundleLoader()->shared_from_this());
  loader->Release();
  // A loader released before it is done still answers its callback, with ok false, so callers must
  // expect a call after their release.
  ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(bundle->RefCount(), 0);
  EXPECT_TRUE(bundle->IsReadyDisposed());
  // Frames and collections alternate so that a late end of the bundle load, or a second give-back
  // by a collection, would have time to reach the log.
  for (int i = 0; i < 60; ++i) {
    rt->RunFrames(1);
    avg::KResourceModule::Collect();
  }
  EXPECT_EQ(log->Count("RefCount< 0"), 0);
  EXPECT_EQ(log->Count("Too many dipose"), 0);
  EXPECT_FALSE(BundleLoaded("ui/uimain..bytes"));
  EXPECT_FALSE(BundleLoaded("atlas/common..bytes"));
}

TEST_F(AssetFileLoaderTest, RequestRightAfterAnAbortedLoadStillGetsTheAsset) {
  rt->RunFrames(1);  // past the first periodic collection: the next is seconds away
  // A stage cleared while its picture loads, and the next line asks for it again at once.
  AssetFileLoader* aborted = AssetFileLoader::newLoad("image/bg/day", "day", nullptr, LoaderMode::Async);
  // Keeps the aborted loader's object alive until the end of the test. Its address can't be reused
  // in the meantime, so the comparison of again with aborted below really tells two loaders apart.
  auto keep = aborted->shared_from_this();
  aborted->Release();
  ASSERT_TRUE(RunUntil([&] { return aborted->IsCompleted(); }));
  ASSERT_TRUE(aborted->IsError());
  ASSERT_EQ(AbstractResourceLoader::Find<AssetFileLoader>("image/bg/day/day"), aborted);  // still pooled

  Answer answer;
  AssetFileLoader* again = AssetFileLoader::newLoad("image/bg/day", "day", answer.Callback(), LoaderMode::Async);
  // The pool still lists the failed loader under this key, yet the request must get a new one:
  // sharing the old loader would repeat its error to a caller whose asset exists.
  EXPECT_NE(again, aborted);
  ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
  EXPECT_TRUE(answer.ok);
  EXPECT_NE(answer.result.Get<engine::Texture>(), nullptr);
  again->Release(true);
}

TEST_F(AssetFileLoaderTest, CollectedLoaderDestroysTheAssetsOfItsBundle) {
  Answer answer;
  AssetFileLoader* loader = AssetFileLoader::newLoad("image/bg/day", "day", answer.Callback(), LoaderMode::Sync);
  // A Ref reads as empty once its object is destroyed, so it can tell whether the release
  // destroyed the asset without keeping the asset alive.
  engine::Ref<engine::Asset> asset(answer.result.Asset());
  ASSERT_TRUE(asset);
  loader->Release(true);
  EXPECT_FALSE(asset);
  EXPECT_TRUE(answer.result.IsNull());
}

TEST_F(AssetFileLoaderTest, PathBasedLoaderOfTheSharedFunctionsGivesItsBundleBack) {
  Answer answer;
  // This loader takes the bundle's path complete with its extension and uses it unchanged as its
  // key.
  NewAssetFileLoader* loader = NewAssetFileLoader::Load("pics/mixedcase.bytes", answer.Callback(), LoaderMode::Sync);
  EXPECT_EQ(loader->Url(), "pics/mixedcase.bytes");
  EXPECT_EQ(TextOf(answer.result), "mixed");
  EXPECT_EQ(AbstractResourceLoader::GetCount<AssetFileLoader>(), 0);  // a pool of its own
  loader->Release(true);
  EXPECT_EQ(AbstractResourceLoader::GetCount<AssetBundleLoader>(), 0);
  EXPECT_FALSE(BundleLoaded("pics/mixedcase.bytes"));
}

TEST_F(AssetFileLoaderTest, BundlesOffLoadFromTheResourceFolder) {
  const std::string resources = root + "/resources";
  // IsLoadAssetBundle = 0 switches bundles off. The file must be in place and the resource path
  // set before PreloadConfigs runs below, since that call reads the setting the loaders go by.
  WriteFile(fs::path(resources) / "AppConfigs.ini", "[Corvex]\nAssetBundleExt = .bytes\nIsLoadAssetBundle = 0\n");
  WriteFile(fs::path(resources) / "bytefile/roledata/roledata.bytes", "from resources");
  engine::Paths::SetResourcesPath(resources);
  avg::AppEngine::PreloadConfigs(true);

  Answer answer;
  AssetFileLoader* loader = AssetFileLoader::newLoad("bytefile/roledata", "roledata", answer.Callback(), LoaderMode::Async);
  // Async mode is requested, but from the resource folder the asset is there at once, so the
  // answer comes inside the call and no bundle loader is made.
  EXPECT_EQ(answer.calls, 1);
  EXPECT_TRUE(answer.ok);
  EXPECT_EQ(TextOf(answer.result), "from resources");
  EXPECT_EQ(loader->BundleLoader(), nullptr);
  EXPECT_FALSE(loader->IsLoadAssetBundle());

  Answer missing;
  AssetFileLoader* none = AssetFileLoader::newLoad("bytefile/none", "none", missing.Callback(), LoaderMode::Async);
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(log->Count("Asset is NULL(from Resources Folder): bytefile/none/none"), 1);
  engine::Ref<engine::Asset> asset(answer.result.Asset());
  loader->Release();
  // The first loader was released without a collection and is only waiting at zero. The immediate
  // release here collects it too, and its asset goes with it.
  none->Release(true);
  EXPECT_FALSE(asset);  // freed with its loader
}

}  // namespace
}  // namespace restest
