// Template assets built by the canvas template loader; their asset
// references resolve in their own bundle first, or in the bundle they name,
// which must have been loaded before.
#include "AssetFixture.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace assettest {
namespace {

using engine::Asset;
using engine::AssetBundle;
using engine::GameObject;
using engine::TemplateAsset;

class TemplateTest : public AssetTest {};

// Three references that resolve differently: Bg names no bundle and is looked up in the template's
// own, Ok names a sprite inside an atlas of another bundle, and Raw names a texture of that bundle
// directly.
const char* kTree = R"({"name": "uitest", "root": {"name": "UITest", "rect": {"sizeDelta": [100, 50]}, "children": [
  {"name": "Bg", "components": [{"type": "Image", "fields": {"sprite": {"asset": "bg01"}}}]},
  {"name": "Ok", "components": [{"type": "Image",
      "fields": {"sprite": {"bundle": "atlas/common", "asset": "common", "sprite": "btn"}}}]},
  {"name": "Raw", "components": [{"type": "RawImage", "fields": {"texture": {"bundle": "atlas/common", "asset": "common.page"}}}]}
]}})";

// The other side of kTree's references: the atlas "common" with its sprite "btn", and the page
// texture "common.page" that the atlas cuts it from.
Bytes AtlasBundle() {
  return Zip({{"common.spriteatlas", Text(R"({"texture": "common.page",
                                               "sprites": [{"name": "btn", "rect": [0, 0, 4, 4]}]})")},
              {"common.page.png", Png(8, 8), false}});
}

Bytes UiBundle() { return Zip({{"uitest.template.json", Text(kTree)}, {"bg01.png", Png(6, 6), false}}); }

TEST_F(TemplateTest, TemplateInstantiatesWithReferencesFromItsDependency) {
  engine::Runtime rt;
  // The atlas bundle goes first because references are resolved against bundles that are already
  // loaded.
  AssetBundle* atlas = AssetBundle::LoadFromMemory(AtlasBundle(), "atlas/common..bytes");
  AssetBundle* ui = AssetBundle::LoadFromMemory(UiBundle(), "ui/uitest..bytes");
  ASSERT_TRUE(atlas && ui);
  Asset* a = ui->LoadAsset("uitest");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Kind(), "template");
  auto t = a->Get<TemplateAsset>();
  ASSERT_NE(t->Prototype(), nullptr);
  // The prototype is kept detached, and Instantiate makes a copy that is not. The lookups below go
  // through the copy, so they also show that the resolved references were carried over.
  EXPECT_TRUE(t->Prototype()->IsDetached());
  GameObject* copy = t->Instantiate();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "UITest");
  EXPECT_FALSE(copy->IsDetached());
  auto* bg = copy->Find("Bg")->GetComponent<engine::Image>();
  auto* ok = copy->Find("Ok")->GetComponent<engine::Image>();
  auto* raw = copy->Find("Raw")->GetComponent<engine::RawImage>();
  ASSERT_TRUE(bg && ok && raw);
  // These compare pointers, not contents: the components must refer to the very objects the
  // bundles hand out, not to equal copies.
  EXPECT_EQ(bg->GetSprite(), ui->LoadAsset("bg01")->Get<engine::Sprite>());
  EXPECT_EQ(ok->GetSprite(), atlas->LoadAsset("common")->Get<engine::SpriteAtlas>()->GetSprite("btn"));
  EXPECT_EQ(raw->GetTexture(), atlas->LoadAsset("common.page")->Get<engine::Texture>());
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Warnings(), 0);
}

TEST_F(TemplateTest, ReferenceIntoABundleNotYetLoadedStaysEmptyWithAWarning) {
  engine::Runtime rt;
  AssetBundle* ui = AssetBundle::LoadFromMemory(UiBundle(), "ui/uitest..bytes");
  auto t = ui->LoadAsset("uitest")->Get<TemplateAsset>();
  ASSERT_NE(t->Prototype(), nullptr);
  EXPECT_EQ(t->Prototype()->Find("Ok")->GetComponent<engine::Image>()->GetSprite(), nullptr);
  EXPECT_NE(t->Prototype()->Find("Bg")->GetComponent<engine::Image>()->GetSprite(), nullptr);
  // Both Ok and Raw point into the absent bundle, so at least two warnings are due. Bg still
  // resolves, so a missing bundle costs only the references that name it.
  EXPECT_GE(Warnings(), 2);
}

TEST_F(TemplateTest, BundleNamesMatchWithOrWithoutTheirExtension) {
  engine::Runtime rt;
  // Each name must match "atlas/common" from kTree, whatever its letter case, extension or leading
  // folders.
  for (const char* name : {"atlas/common", "Atlas/Common..bytes", "atlas/common.bytes",
                           "data/Bundles/Android/atlas/common..bytes"}) {
    SCOPED_TRACE(name);
    AssetBundle* atlas = AssetBundle::LoadFromMemory(AtlasBundle(), name);
    AssetBundle* ui = AssetBundle::LoadFromMemory(UiBundle(), "ui/uitest..bytes");
    auto t = ui->LoadAsset("uitest")->Get<TemplateAsset>();
    EXPECT_NE(t->Prototype()->Find("Ok")->GetComponent<engine::Image>()->GetSprite(), nullptr);
    // Both bundles go before the next name is tried. An atlas left loaded under an earlier name
    // could satisfy the reference and hide a name that does not match.
    ui->Unload(true);
    atlas->Unload(true);
  }
  // Ends in the same letters, but "xatlas" is a different folder name. Leading folders are skipped
  // only at a path separator, so this must not match.
  AssetBundle* other = AssetBundle::LoadFromMemory(AtlasBundle(), "xatlas/common..bytes");
  AssetBundle* ui = AssetBundle::LoadFromMemory(UiBundle(), "ui/uitest..bytes");
  EXPECT_EQ(ui->LoadAsset("uitest")->Get<TemplateAsset>()->Prototype()->Find("Ok")->GetComponent<engine::Image>()->GetSprite(),
            nullptr);
  other->Unload(true);
}

TEST_F(TemplateTest, UnreadableTemplateOrNoRuntimeIsAFailedLoad) {
  {
    // The inner scope ends this runtime, which the second half of the test relies on.
    engine::Runtime rt;
    AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"bad.template.json", Text("{\"root\": ")}}));
    int before = Errors();
    EXPECT_EQ(b->LoadAsset("bad"), nullptr);
    EXPECT_GT(Errors(), before);
  }
  // The bundle and template below are well formed, so the missing runtime is what makes LoadAsset
  // fail: a template needs one to build its prototype in.
  ASSERT_EQ(engine::Runtime::Current(), nullptr);
  AssetBundle* ui = AssetBundle::LoadFromMemory(UiBundle());
  int before = Errors();
  EXPECT_EQ(ui->LoadAsset("uitest"), nullptr);
  EXPECT_GT(Errors(), before);
}

TEST_F(TemplateTest, DestroyingTheTemplateKeepsItsInstances) {
  engine::Runtime rt;
  AssetBundle* ui = AssetBundle::LoadFromMemory(UiBundle());
  Asset* a = ui->LoadAsset("uitest");
  // A Ref turns false once its object is destroyed, so the check after Destroy can tell whether
  // the instance went with its template.
  engine::Ref<GameObject> copy(a->Get<TemplateAsset>()->Instantiate());
  Asset::Destroy(a);
  ASSERT_TRUE(copy);
  // Bg, Ok and Raw from kTree.
  EXPECT_EQ(copy->ChildCount(), 3u);
}

}  // namespace
}  // namespace assettest
