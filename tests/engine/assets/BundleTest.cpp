// Opening bundles, finding and loading assets, main asset, scene bundles,
// unloading with and without objects, destroying assets.
#include "AssetFixture.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/TextAsset.h"

namespace assettest {
namespace {

using engine::Asset;
using engine::AssetBundle;
using engine::Sprite;
using engine::TextAsset;
using engine::Texture;

class BundleTest : public AssetTest {};

TEST_F(BundleTest, PictureGivesTextureWithReadableAlphaAndSpriteOverIt) {
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"pics/bg01.png", Png(8, 4), false}}), "image/bg");
  ASSERT_NE(b, nullptr);
  Asset* a = b->LoadAsset("bg01");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Kind(), "picture");
  auto tex = a->Get<Texture>();
  ASSERT_NE(tex, nullptr);
  EXPECT_EQ(tex->Width(), 8);
  EXPECT_EQ(tex->Height(), 4);
  // The halves meet at x = 4, so x = 1 lies in the left colour and x = 6 in the right. The
  // tolerance allows for rounding: 0.5 kept in 8 bits is 127 or 128 of 255.
  engine::Color left = tex->GetPixel(1, 1), right = tex->GetPixel(6, 2);
  EXPECT_NEAR(left.r, 1, 0.01);
  EXPECT_NEAR(left.a, 1, 0.01);
  EXPECT_NEAR(right.b, 1, 0.01);
  EXPECT_NEAR(right.a, 0.5, 0.01);
  auto sprite = a->Get<Sprite>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->texture, tex);
  EXPECT_EQ(sprite->width, 8);
  EXPECT_EQ(sprite->height, 4);
  EXPECT_EQ(sprite->name, "bg01");
  EXPECT_EQ(Errors(), 0);
}

TEST_F(BundleTest, JpegPictureDecodesOpaque) {
  // Both halves get one colour, so no edge can blur into the sampled pixel. JPEG is lossy, hence
  // the wider colour tolerance, but it has no alpha, so that must come out as exactly 1.
  Bytes jpeg = engine::PictureCodec::EncodeJpeg(TwoTone(16, 16, {0, 1, 0, 1}, {0, 1, 0, 1}), 95);
  ASSERT_FALSE(jpeg.empty());
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"photo.jpg", jpeg, false}}));
  ASSERT_NE(b, nullptr);
  Asset* a = b->LoadAsset<Texture>("photo");
  ASSERT_NE(a, nullptr);
  engine::Color c = a->Get<Texture>()->GetPixel(8, 8);
  EXPECT_NEAR(c.g, 1, 0.05);
  EXPECT_NEAR(c.r, 0, 0.05);
  EXPECT_EQ(c.a, 1);
}

TEST_F(BundleTest, AssetAnswersToItsNamesCaseInsensitively) {
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"Assets/UI/BtnOk.png", Png(2, 2), false}}));
  ASSERT_NE(b, nullptr);
  // An entry answers to its file name or its whole path, with or without the suffix, in any letter
  // case.
  for (const char* name : {"BtnOk", "btnok", "BTNOK", "btnok.png", "assets/ui/btnok.png", "Assets/UI/BtnOk"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(b->Contains(name));
    EXPECT_NE(b->LoadAsset(name), nullptr);
  }
  // However it was asked for, it is listed once, under the short name in the spelling of the
  // archive.
  EXPECT_EQ(b->AllAssetNames(), std::vector<std::string>{"BtnOk"});
  EXPECT_EQ(Errors(), 0);
}

TEST_F(BundleTest, KindAndNameComeFromTheEntrySuffix) {
  struct Case {
    const char* entry;
    const char* name;
    const char* kind;
  };
  // Only one suffix is taken off, though it may have two parts: uitalk.template.json loses both,
  // while gamesetting.bytes.bytes loses just the last and Init.lua.bytes stays Init.lua. An
  // unknown suffix such as .weird is also dropped, and the entry counts as text.
  const Case cases[] = {
      {"roledata.txt", "roledata", "text"},
      {"gamesetting.bytes.bytes", "gamesetting.bytes", "text"},
      {"Init.lua.bytes", "Init.lua", "text"},
      {"common.spriteatlas", "common", "atlas"},
      {"uitalk.template.json", "uitalk", "template"},
      {"main.scene.json", "main", "scene"},
      {"gray.mat.json", "gray", "material"},
      {"serifcn-semibold.ttf", "serifcn-semibold", "font"},
      {"idle.controller.json", "idle", "animator controller"},
      {"sparks.particles.json", "sparks", "particle settings"},
      {"AssetBundleManifest.manifest", "AssetBundleManifest", "manifest"},
      {"noextension", "noextension", "text"},
      {"data.weird", "data", "text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    std::size_t suffix = 0;
    // The result is used without a null check, so Find must give a kind for every row, even for a
    // name without a suffix.
    EXPECT_EQ(engine::AssetKinds::Find(c.entry, &suffix)->name, c.kind);
    EXPECT_EQ(engine::AssetKinds::AssetName(c.entry), c.name);
  }
}

TEST_F(BundleTest, SameAssetTwiceIsOneObjectAndTypedLoadsPickTheEntry) {
  // The text entry comes first, which is why the untyped load of logo gives the text; the picture
  // is reached by asking for its type.
  AssetBundle* b = AssetBundle::LoadFromMemory(
      Zip({{"logo.txt", Text("hello")}, {"logo.png", Png(2, 2), false}}));
  ASSERT_NE(b, nullptr);
  Asset* first = b->LoadAsset("logo");
  EXPECT_EQ(b->LoadAsset("logo"), first);
  EXPECT_EQ(first->Kind(), "text");
  Asset* pic = b->LoadAsset<Texture>("logo");
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->Kind(), "picture");
  EXPECT_EQ(b->LoadAsset<Sprite>("logo"), pic);
  Asset* text = b->LoadAsset<TextAsset>("logo");
  EXPECT_EQ(text, first);
  EXPECT_EQ(text->Get<TextAsset>()->Text(), "hello");
  EXPECT_EQ(text->Get<Texture>(), nullptr);
}

TEST_F(BundleTest, MissingAssetOrWrongTypeIsLoggedAndNull) {
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"a.txt", Text("x")}}), "bytefile/a");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->LoadAsset("b"), nullptr);
  EXPECT_EQ(Errors(), 1);
  EXPECT_NE(engine::Log::LastLine(engine::LogLevel::Error).find("bytefile/a"), std::string::npos);
  // The entry exists but holds text, so a typed load fails and logs just as a missing one does.
  EXPECT_EQ(b->LoadAsset<Texture>("a"), nullptr);
  EXPECT_EQ(Errors(), 2);
  EXPECT_FALSE(b->Contains("a", std::type_index(typeid(Texture))));
}

TEST_F(BundleTest, TextAssetKeepsBytesAndDropsByteOrderMarkFromText) {
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"t.txt", Text("\xEF\xBB\xBFId\tValue\n")}}));
  ASSERT_NE(b, nullptr);
  auto t = b->LoadAsset("t")->Get<TextAsset>();
  EXPECT_EQ(t->Bytes().size(), 12u);
  EXPECT_EQ(t->Text(), "Id\tValue\n");
}

TEST_F(BundleTest, MainAssetIsTheFirstEntry) {
  // The folder entry is neither counted nor the main asset, and z before a shows that archive
  // order decides, not the alphabet.
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"dir/", {}}, {"z.txt", Text("z")}, {"a.txt", Text("a")}}));
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->MainAsset(), nullptr);
  EXPECT_EQ(b->MainAsset()->Name(), "z");
  EXPECT_EQ(b->AssetCount(), 2u);

  // An archive without entries still opens; it merely has no main asset.
  AssetBundle* empty = AssetBundle::LoadFromMemory(Zip({}));
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(empty->MainAsset(), nullptr);
  EXPECT_EQ(empty->AssetCount(), 0u);
}

TEST_F(BundleTest, SceneBundleHoldsOnlyScenes) {
  struct Case {
    std::vector<Entry> entries;
    bool scene;
  };
  // The flag needs at least one entry and nothing but scenes: one text file beside a scene clears
  // it, and an empty archive does not set it.
  const Case cases[] = {
      {{{"main.scene.json", Text("{}")}, {"title.scene.json", Text("{}")}}, true},
      {{{"main.scene.json", Text("{}")}, {"x.txt", Text("x")}}, false},
      {{{"x.txt", Text("x")}}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    AssetBundle* b = AssetBundle::LoadFromMemory(Zip(c.entries));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->IsStreamedSceneAssetBundle(), c.scene);
    b->Unload(true);
  }
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip(cases[0].entries));
  EXPECT_EQ(b->AllScenePaths(), (std::vector<std::string>{"main", "title"}));
  auto scene = b->LoadAsset("title")->Get<engine::SceneAsset>();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->Json(), "{}");
}

TEST_F(BundleTest, UnloadWithoutObjectsKeepsAssetsAlive) {
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"p.png", Png(4, 4), false}}));
  // A Ref turns false once its object is gone, so the unload can be checked without touching the
  // freed bundle through b.
  engine::Ref<AssetBundle> bundleRef(b);
  engine::Ref<Asset> asset(b->LoadAsset("p"));
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->Bundle(), b);
  b->Unload(false);
  EXPECT_FALSE(bundleRef);
  EXPECT_TRUE(AssetBundle::AllLoaded().empty());
  ASSERT_TRUE(asset);
  EXPECT_EQ(asset->Bundle(), nullptr);
  EXPECT_EQ(asset->Get<Texture>()->Width(), 4);
  // After Unload(false) the asset belongs to no bundle that could free it, so the test destroys it
  // itself.
  Asset::Destroy(asset.Get());
  EXPECT_FALSE(asset);
}

TEST_F(BundleTest, UnloadWithObjectsDestroysTheirAssets) {
  // Later counts are compared with this starting value, so assets alive from elsewhere don't
  // matter.
  std::size_t before = Asset::LiveCount();
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"p.png", Png(4, 4), false}, {"t.txt", Text("x")}}));
  engine::Ref<Asset> pic(b->LoadAsset("p"));
  engine::Ref<Asset> text(b->LoadAsset("t"));
  auto texture = pic->Get<Texture>();  // held elsewhere, as an image would
  EXPECT_EQ(Asset::LiveCount(), before + 2);
  b->Unload(true);
  EXPECT_FALSE(pic);
  EXPECT_FALSE(text);
  EXPECT_EQ(Asset::LiveCount(), before);
  // The pixels are freed although the texture object is still shared.
  EXPECT_EQ(texture->Width(), 0);
  EXPECT_TRUE(texture->Pixels().empty());
}

TEST_F(BundleTest, DestroyedAssetFreesItAndLoadsAnewOnRequest) {
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"p.png", Png(4, 4), false}}));
  Asset* a = b->LoadAsset("p");
  // The Ref is taken before the destroy, since the plain pointer may not be used afterwards.
  engine::Ref<Asset> ref(a);
  auto texture = a->Get<Texture>();
  Asset::Destroy(a);
  EXPECT_FALSE(ref);
  EXPECT_EQ(texture->Width(), 0);
  // The bundle is still open, so the entry can be loaded again into an asset with its own pixels.
  Asset* again = b->LoadAsset("p");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->Get<Texture>()->Width(), 4);
  Asset::Destroy(nullptr);  // ignored
}

TEST_F(BundleTest, BundlesListInLoadOrderAndUnloadAll) {
  AssetBundle* a = AssetBundle::LoadFromMemory(Zip({{"a.txt", Text("a")}}), "a");
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"b.txt", Text("b")}}), "b");
  EXPECT_EQ(AssetBundle::AllLoaded(), (std::vector<AssetBundle*>{a, b}));
  EXPECT_EQ(a->Name(), "a");
  // Loaded before the unload, this asset shows that passing false to the call for all bundles
  // spares their assets too.
  engine::Ref<Asset> kept(b->LoadAsset("b"));
  AssetBundle::UnloadAllAssetBundles(false);
  EXPECT_TRUE(AssetBundle::AllLoaded().empty());
  EXPECT_TRUE(kept);
  Asset::Destroy(kept.Get());
}

}  // namespace
}  // namespace assettest
