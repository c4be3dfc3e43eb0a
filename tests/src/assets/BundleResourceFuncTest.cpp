// The facade every subsystem loads through: bundle names by resource type,
// recorded bundles, single assets and the callback contract, over the
// packer's output.
#include "ResourceFixture.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"
#include "engine/render/Texture.h"
#include "src/assets/loaders/BundleResourceFunc.h"

namespace restest {
namespace {

using avg::AbstractResourceLoader;
using avg::AssetBundleLoader;
using avg::AssetFileLoader;
using avg::BundleResourceFunc;
using avg::ENUM_RESTYPE;

class BundleResourceFuncTest : public ResourceTest {};

TEST_F(BundleResourceFuncTest, BundleNamesByResourceType) {
  struct Case {
    // A plain int, so the table can also hold -1, a value that no resource type is expected to
    // have.
    int type;
    const char* name;
  };
  // The table shows three kinds of result: a folder put before the name ("ui/x"), the name
  // unchanged ("x"), and an empty name for types without a bundle of their own, -1 included.
  for (const Case& c : {Case{0, "atlas/x"}, Case{1, "bytefile/x"}, Case{2, "x"}, Case{3, "effect/x"}, Case{4, ""},
                        Case{5, "x"}, Case{6, "ui/x"}, Case{7, "font/x"}, Case{8, ""}, Case{-1, ""}}) {
    EXPECT_EQ(BundleResourceFunc::GetABName(static_cast<ENUM_RESTYPE>(c.type), "x"), c.name) << c.type;
  }
}

TEST_F(BundleResourceFuncTest, PackerWritesTheFilesTheLoadersAskFor) {
  struct Case {
    ENUM_RESTYPE type;
    const char* name;
  };
  // value() throws when the extension is not configured, so the test stops here instead of
  // checking file names without one.
  const std::string ext = avg::AppEngine::GetConfig(avg::CorvexDefaultConfigs::AssetBundleExt).value();
  const std::string folder = Packed().packed + "/" + avg::KResourceModule::BundlesPathRelative();
  for (const Case& c : {Case{ENUM_RESTYPE::atlas, "common"}, Case{ENUM_RESTYPE::ui, "uimain"},
                        Case{ENUM_RESTYPE::bytefile, "roledata"}, Case{ENUM_RESTYPE::effect, "spark"},
                        Case{ENUM_RESTYPE::image, "image/bg/day"}}) {
    // Built the way the loaders name a bundle: "ui/uimain", a "." and the extension ".bytes" give
    // "ui/uimain..bytes". The packer has to write that double dot too, or the loaders would not
    // find the file.
    std::string file = folder + BundleResourceFunc::GetABName(c.type, c.name) + "." + ext;
    EXPECT_TRUE(engine::File::Exists(file)) << file;
  }
  // Path-based loads append the extension directly.
  EXPECT_TRUE(engine::File::Exists(folder + "atlas/common.spriteatlas" + ext));
  EXPECT_TRUE(engine::File::Exists(folder + avg::KResourceModule::BuildPlatformName()));  // the manifest
}

TEST_F(BundleResourceFuncTest, LoadUIDeliversTheTemplateThroughItsDependency) {
  Answer answer;
  AssetFileLoader* loader = BundleResourceFunc::LoadUI("uimain", answer.Callback());
  EXPECT_EQ(answer.calls, 0);
  ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
  ASSERT_TRUE(answer.ok);
  auto templ = answer.result.Get<engine::TemplateAsset>();
  ASSERT_NE(templ, nullptr);
  ASSERT_NE(templ->Prototype(), nullptr);
  EXPECT_EQ(templ->Prototype()->Name(), "UIMain");
  ASSERT_NE(answer.result.Asset(), nullptr);
  const std::string label = answer.result.Asset()->Name();
  // rfind with position 0 can only match at the very start, so the result 0 means that the label
  // begins with this text.
  EXPECT_EQ(label.rfind("uimain (template)~", 0), 0u) << label;  // "{0}~{1}": the object as text, the key
  EXPECT_EQ(log->Count("left empty"), 0);  // the atlas was there before the template was built
  AssetBundleLoader* atlas = AbstractResourceLoader::Find<AssetBundleLoader>("atlas/common..bytes");
  ASSERT_NE(atlas, nullptr);
  EXPECT_TRUE(atlas->IsSuccess());
  EXPECT_EQ(loader->BundleLoader()->Url(), "ui/uimain..bytes");
  // The template's bundle holds the atlas as a dependency, so letting go of the ui loader must
  // free the atlas bundle in the same call.
  loader->Release(true);
  EXPECT_FALSE(BundleLoaded("atlas/common..bytes"));
}

TEST_F(BundleResourceFuncTest, PersistentCopyWinsOverThePackedOne) {
  // A patched bundle: the same file in the persistent folder, with another template.
  WritePersistent(std::string(kBundles) + "ui/uimain..bytes", PackedBytes(std::string(kBundles) + "ui/uiother..bytes"));
  Answer answer;
  AssetFileLoader* loader = BundleResourceFunc::LoadUI("uimain", answer.Callback());
  ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
  // The patched bundle holds "uiother" only.
  EXPECT_FALSE(answer.ok);
  // The bundle itself opened, so the error names the missing asset and not the bundle, which is
  // what proves that the persistent file was read.
  EXPECT_EQ(log->Count("Asset is NULL: ui/uimain/uimain"), 1);
  loader->Release(true);

  Answer other;
  // The bundle name is still "ui/uimain"; finding "uiother" inside it confirms that the content
  // came from the persistent copy.
  AssetFileLoader* otherLoader = AssetFileLoader::newLoad("ui/uimain", "uiother", other.Callback(), avg::LoaderMode::Async);
  ASSERT_TRUE(RunUntil([&] { return other.calls > 0; }));
  ASSERT_TRUE(other.ok);
  EXPECT_EQ(other.result.Get<engine::TemplateAsset>()->Prototype()->Name(), "UIOther");
  otherLoader->Release(true);
}

TEST_F(BundleResourceFuncTest, TwoRequestsShareOneLoaderAndAnswerInOrder) {
  std::vector<int> order;
  // Each callback records its own number, negative on failure, so a single vector shows the order
  // of the answers and whether they succeeded: {1, 2} is the first and then the second, both ok.
  AssetFileLoader* a = BundleResourceFunc::LoadUI("uimain", [&](bool ok, const avg::ResourceObject&) { order.push_back(ok ? 1 : -1); });
  AssetFileLoader* b = BundleResourceFunc::LoadUI("uimain", [&](bool ok, const avg::ResourceObject&) { order.push_back(ok ? 2 : -2); });
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->RefCount(), 2);
  // Both requests share one asset loader, and that loader holds the bundle once, however many
  // callers it has.
  EXPECT_EQ(a->BundleLoader()->RefCount(), 1);
  ASSERT_TRUE(RunUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  a->Release();
  b->Release();
}

TEST_F(BundleResourceFuncTest, ReleasedAssetGoesAtTheNextPeriodicCollectionOrAtOnce) {
  // The first pass waits for the periodic collection, the second collects by hand; both must end
  // with the loader and its bundle gone.
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate);
    // Lets a collection that is already due run now, so that it does not fall between the release
    // and the Find below, where the loader must still be pooled.
    rt->RunFrames(1);
    Answer answer;
    AssetFileLoader* loader = BundleResourceFunc::LoadImage("image/bg/day", "day", answer.Callback());
    ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
    ASSERT_TRUE(answer.ok);
    loader->Release();
    EXPECT_EQ(AbstractResourceLoader::Find<AssetFileLoader>("image/bg/day/day"), loader);  // waits, revivable
    if (immediate) {
      avg::KResourceModule::Collect();
    } else {
      // The wait gets its own limit of 1000 because the periodic collection can be seconds away.
      ASSERT_TRUE(RunUntil([] { return AbstractResourceLoader::GetCount<AssetFileLoader>() == 0; }, 1000));
      EXPECT_LE(AbstractResourceLoader::GcIntervalTime(), 10);
    }
    EXPECT_EQ(AbstractResourceLoader::GetCount<AssetFileLoader>(), 0);
    // The asset loader gives up its bundle reference when it is disposed, so a further collection
    // makes sure that the bundle is gone as well before it is checked.
    avg::KResourceModule::Collect();
    EXPECT_FALSE(BundleLoaded("image/bg/day..bytes"));
  }
}

TEST_F(BundleResourceFuncTest, MissingBundleAnswersNotOkAndLogs) {
  Answer answer;
  AssetFileLoader* loader = BundleResourceFunc::LoadUI("uinone", answer.Callback());
  ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
  EXPECT_FALSE(answer.ok);
  EXPECT_TRUE(answer.result.IsNull());
  EXPECT_EQ(log->Count("[AssetBundleLoader]Error Load Bytes AssetBundle: ui/uinone..bytes"), 1);
  loader->Release(true);
}

TEST_F(BundleResourceFuncTest, AssetOperationsByTheirBundlesAndNames) {
  struct Case {
    const char* name;
    std::function<AssetFileLoader*(avg::AssetBundleLoadResult)> load;
    const char* key;
    const char* text;  // "" for the picture, nullptr for the bundle itself
  };
  const std::vector<Case> cases = {
      {"byte file", [](auto h) { return BundleResourceFunc::LoadByteFile("roledata", h); }, "bytefile/roledata/roledata",
       "role table"},
      {"image", [](auto h) { return BundleResourceFunc::LoadImage("image/bg/day", "day", h); }, "image/bg/day/day", ""},
      {"chara", [](auto h) { return BundleResourceFunc::LoadChara("image/bg/day", "day", h); }, "image/bg/day/day", ""},
      {"effect", [](auto h) { return BundleResourceFunc::LoadEffect("spark", "glow", h); }, "effect/spark/glow", "glow"},
      {"effect of no file: the asset named after the bundle",
       [](auto h) { return BundleResourceFunc::LoadEffect("spark", "", h); }, "effect/spark/", "spark"},
      {"ui image of no file: the bundle itself",
       [](auto h) { return BundleResourceFunc::LoadUIImage("effect/spark", "", h); }, "effect/spark/", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer;
    AssetFileLoader* loader = c.load([&](bool ok, const avg::ResourceObject& r) { answer.Callback()(ok, r); });
    // The key is built from the file name as passed, so an empty name leaves a trailing slash:
    // "effect/spark/". LoadEffect then delivers the asset "spark", while LoadUIImage delivers the
    // bundle under that same key.
    EXPECT_EQ(loader->Url(), c.key);
    ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
    EXPECT_EQ(answer.calls, 1);
    EXPECT_TRUE(answer.ok);
    // Null is tested before the first character is read, since the case that expects the bundle
    // has no text to look at.
    if (!c.text) {
      EXPECT_NE(answer.result.Bundle(), nullptr);
    } else if (!*c.text) {
      EXPECT_NE(answer.result.Get<engine::Texture>(), nullptr);
    } else {
      auto text = answer.result.Get<engine::TextAsset>();
      ASSERT_NE(text, nullptr);
      EXPECT_EQ(text->Text(), c.text);
    }
    // Several cases share a key, such as the image and chara ones, so the loader is collected at
    // once and the next case starts a load of its own.
    loader->Release(true);
  }
  AssetFileLoader* atlas = BundleResourceFunc::LoadAtlas("common", "common");
  EXPECT_EQ(atlas->Url(), "atlas/common/common");
  ASSERT_TRUE(RunUntil([&] { return atlas->IsCompleted(); }));
  EXPECT_TRUE(atlas->IsSuccess());
  atlas->Release(true);
  AssetFileLoader* silent = BundleResourceFunc::LoadByteFile("roledata", nullptr);  // no handle is fine here
  ASSERT_TRUE(RunUntil([&] { return silent->IsCompleted(); }));
  EXPECT_TRUE(silent->IsSuccess());
  silent->Release(true);
}

TEST_F(BundleResourceFuncTest, AssetMissingFromADeliveredBundleIsNotOk) {
  Answer answer;
  // An empty file name asks for the asset named after the bundle. This bundle opens but holds no
  // asset called "bare", so the request fails at the asset and not at the bundle.
  AssetFileLoader* loader = BundleResourceFunc::LoadEffect("bare", "", answer.Callback());
  ASSERT_TRUE(RunUntil([&] { return answer.calls > 0; }));
  EXPECT_FALSE(answer.ok);
  EXPECT_TRUE(answer.result.IsNull());
  loader->Release(true);
}

TEST_F(BundleResourceFuncTest, OpenedBundleIsRecordedUntilGivenBack) {
  bool opened = false;
  AssetBundleLoader* bundle = BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE::effect, "spark",
                                                                  [&](bool ok, engine::AssetBundle* b) { opened = ok && b; });
  // The record is made by the request itself, before the load has finished, so callers can find a
  // bundle that is still loading.
  EXPECT_TRUE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::effect, "spark"));
  EXPECT_EQ(BundleResourceFunc::GetABLoader(ENUM_RESTYPE::effect, "spark"), bundle);
  ASSERT_TRUE(RunUntil([&] { return opened; }));
  ASSERT_TRUE(bundle->IsCompleted());

  Answer spark, glow;
  AssetFileLoader* a = BundleResourceFunc::LoadEffect("spark", "spark", spark.Callback());
  AssetFileLoader* b = BundleResourceFunc::LoadEffect("spark", "glow", glow.Callback());
  ASSERT_TRUE(RunUntil([&] { return spark.calls && glow.calls; }));
  // One reference from opening the bundle and one from each of the two asset loaders, spark and
  // glow.
  EXPECT_EQ(bundle->RefCount(), 3);
  engine::Ref<engine::Asset> sparkAsset(spark.result.Asset()), glowAsset(glow.result.Asset());
  a->Release();
  b->Release();
  // Both asset loaders are at zero but not yet collected. Giving back the recorded reference must
  // clear them and unload the bundle within this call, since no frame or Collect() follows.
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::effect, "spark");
  EXPECT_FALSE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::effect, "spark"));
  EXPECT_EQ(BundleResourceFunc::GetABLoader(ENUM_RESTYPE::effect, "spark"), nullptr);
  EXPECT_FALSE(BundleLoaded("effect/spark..bytes"));
  EXPECT_FALSE(sparkAsset);
  EXPECT_FALSE(glowAsset);
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::effect, "spark");  // nothing recorded: nothing happens
  EXPECT_EQ(log->Count("Too many dipose"), 0);
}

TEST_F(BundleResourceFuncTest, RecordDropsWhenTheCountReachesZeroAndComesBackRevived) {
  AssetBundleLoader* first = BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE::ui, "uimain", nullptr);
  AssetBundleLoader* second = BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE::ui, "uimain", nullptr);
  EXPECT_EQ(first, second);
  // Both requests return the same loader and each adds a reference, so two releases are needed
  // before the record goes.
  EXPECT_EQ(first->RefCount(), 2);
  ASSERT_TRUE(RunUntil([&] { return first->IsCompleted(); }));
  first->Release();
  EXPECT_TRUE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::ui, "uimain"));
  first->Release();  // count 0: the record goes, the loader waits for a collection
  EXPECT_FALSE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::ui, "uimain"));
  EXPECT_EQ(AbstractResourceLoader::Find<AssetBundleLoader>("ui/uimain..bytes"), first);
  // The waiting loader is taken out of its zero state instead of being loaded again, and the
  // request has to enter it in the records once more, because the record was dropped with the last
  // release.
  AssetBundleLoader* revived = BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE::ui, "uimain", nullptr);
  EXPECT_EQ(revived, first);
  EXPECT_EQ(BundleResourceFunc::GetABLoader(ENUM_RESTYPE::ui, "uimain"), first);
  // Takes the count from 1 to 0 and collects at once, so the pool is empty right away, whereas a
  // plain Release leaves the loader waiting.
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::ui, "uimain");
  EXPECT_EQ(AbstractResourceLoader::GetCount<AssetBundleLoader>(), 0);
}

TEST_F(BundleResourceFuncTest, FailedAndSceneBundlesAreRecordedToo) {
  // ok starts as true, so finding it false later shows that the callback wrote it.
  bool called = false, ok = true;
  AssetBundleLoader* failed = BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE::font, "none", [&](bool isOk, engine::AssetBundle* b) {
    called = true;
    // Becomes false only if the load is reported as failed and no bundle is handed over, so one
    // flag checks both.
    ok = isOk || b;
  });
  ASSERT_TRUE(RunUntil([&] { return called; }));
  EXPECT_FALSE(ok);
  // A failed load keeps its record and its reference, so the caller has to give it back like a
  // successful one, as done below.
  EXPECT_EQ(BundleResourceFunc::GetABLoader(ENUM_RESTYPE::font, "none"), failed);

  // No loader is made for a scene, but the call still leaves a record. IsHasABLoader therefore
  // answers true while GetABLoader returns null, and callers must check the pointer.
  EXPECT_EQ(BundleResourceFunc::LoadAssetBundle(ENUM_RESTYPE::scene, "x", nullptr), nullptr);
  EXPECT_TRUE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::scene, "anything"));  // the record under ""
  EXPECT_EQ(BundleResourceFunc::GetABLoader(ENUM_RESTYPE::scene, "x"), nullptr);
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::scene, "x");  // holds no loader: nothing to give back
  EXPECT_TRUE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::scene, "x"));
  EXPECT_FALSE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::font, "other"));
  EXPECT_EQ(BundleResourceFunc::GetABLoader(ENUM_RESTYPE::font, "other"), nullptr);

  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::font, "none");
  EXPECT_FALSE(BundleResourceFunc::IsHasABLoader(ENUM_RESTYPE::font, "none"));
  BundleResourceFunc::RemoveABLoader("nothing recorded");
  BundleResourceFunc::RemoveABLoader("");
}

}  // namespace
}  // namespace restest
