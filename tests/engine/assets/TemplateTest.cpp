// Template assets and the tree-builder seam; references resolve through the
// same bundle first, then through bundles loaded before.
#include "AssetFixture.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Json.h"

namespace assettest {
namespace {

using engine::Asset;
using engine::AssetBundle;
using engine::GameObject;
using engine::TemplateAsset;

// What a canvas image would keep of a template: its sprite.
struct SpriteHolder : engine::Component {
  std::shared_ptr<engine::Sprite> sprite;
  std::string reference;
};

// A stand-in builder for trees of {"name", "sprite", "children"}.
void Fill(GameObject& go, const nlohmann::json& j, const engine::AssetResolver& resolver) {
  if (j.contains("sprite")) {
    auto* h = go.AddComponent<SpriteHolder>();
    h->reference = j["sprite"].get<std::string>();
    h->sprite = resolver.Get<engine::Sprite>(h->reference);
  }
  for (const auto& c : j.value("children", nlohmann::json::array()))
    Fill(*GameObject::Create(c.value("name", "node"), &go), c, resolver);
}

std::unique_ptr<GameObject> BuildNode(const nlohmann::json& j, const engine::AssetResolver& resolver) {
  auto go = GameObject::CreateDetached(j.value("name", "node"));
  Fill(*go, j, resolver);
  return go;
}

class TemplateTest : public AssetTest {
 protected:
  void SetUp() override {
    AssetTest::SetUp();
    TemplateAsset::SetTreeBuilder([](std::string_view, std::string_view json, const engine::AssetResolver& r) {
      auto j = engine::ParseJson(json);
      return j ? BuildNode(*j, r) : nullptr;
    });
  }
  void TearDown() override {
    AssetTest::TearDown();
    TemplateAsset::SetTreeBuilder(nullptr);
  }
};

const char* kTree = R"({"name": "UITest", "children": [
  {"name": "Bg", "sprite": "bg01"},
  {"name": "Ok", "sprite": "common.spriteatlas#btn"}]})";

Bytes AtlasBundle() {
  return Zip({{"common.spriteatlas", Text(R"({"pages": ["common.spriteatlas.page0"],
                                               "sprites": [{"name": "btn", "rect": [0, 0, 4, 4]}]})")},
              {"common.spriteatlas.page0.png", Png(8, 8), false}});
}

TEST_F(TemplateTest, TemplateInstantiatesWithReferencesFromItsDependencies) {
  engine::Runtime rt;
  AssetBundle* atlas = AssetBundle::LoadFromMemory(AtlasBundle(), "atlas/common..bytes");
  AssetBundle* ui = AssetBundle::LoadFromMemory(
      Zip({{"uitest.template.json", Text(kTree)}, {"bg01.png", Png(6, 6), false}}), "ui/uitest..bytes");
  ASSERT_TRUE(atlas && ui);
  Asset* a = ui->LoadAsset("uitest");
  ASSERT_NE(a, nullptr);
  auto t = a->Get<TemplateAsset>();
  ASSERT_NE(t->Prototype(), nullptr);
  EXPECT_TRUE(t->Prototype()->IsDetached());
  GameObject* copy = t->Instantiate();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->Name(), "UITest");
  EXPECT_FALSE(copy->IsDetached());
  auto* bg = copy->Find("Bg")->GetComponent<SpriteHolder>();
  auto* ok = copy->Find("Ok")->GetComponent<SpriteHolder>();
  ASSERT_TRUE(bg && ok);
  EXPECT_EQ(bg->sprite, ui->LoadAsset("bg01")->Get<engine::Sprite>());
  EXPECT_EQ(ok->sprite, atlas->LoadAsset("common")->Get<engine::SpriteAtlas>()->GetSprite("btn"));
  EXPECT_EQ(ok->sprite->width, 4);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(TemplateTest, ReferenceIntoABundleNotYetLoadedStaysEmpty) {
  engine::Runtime rt;
  AssetBundle* ui = AssetBundle::LoadFromMemory(Zip({{"uitest.template.json", Text(kTree)}}), "ui/uitest..bytes");
  auto t = ui->LoadAsset("uitest")->Get<TemplateAsset>();
  ASSERT_NE(t->Prototype(), nullptr);
  EXPECT_EQ(t->Prototype()->Find("Ok")->GetComponent<SpriteHolder>()->sprite, nullptr);
}

TEST_F(TemplateTest, FailingBuilderIsAFailedLoad) {
  TemplateAsset::SetTreeBuilder([](std::string_view, std::string_view, const engine::AssetResolver&) -> std::unique_ptr<GameObject> {
    throw std::runtime_error("bad tree");
  });
  AssetBundle* ui = AssetBundle::LoadFromMemory(Zip({{"uitest.template.json", Text(kTree)}}));
  EXPECT_EQ(ui->LoadAsset("uitest"), nullptr);
  EXPECT_GE(Errors(), 2);  // the exception, then the failed load
}

TEST_F(TemplateTest, WithoutBuilderATemplateKeepsItsTextOnly) {
  engine::Runtime rt;
  TemplateAsset::SetTreeBuilder(nullptr);
  AssetBundle* ui = AssetBundle::LoadFromMemory(Zip({{"uitest.template.json", Text(kTree)}}));
  auto t = ui->LoadAsset("uitest")->Get<TemplateAsset>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Json(), kTree);
  EXPECT_EQ(t->Prototype(), nullptr);
  EXPECT_EQ(t->Instantiate(), nullptr);
  EXPECT_EQ(Errors(), 1);
}

TEST_F(TemplateTest, DestroyingTheTemplateKeepsItsInstances) {
  engine::Runtime rt;
  AssetBundle* ui = AssetBundle::LoadFromMemory(Zip({{"uitest.template.json", Text(kTree)}}));
  Asset* a = ui->LoadAsset("uitest");
  engine::Ref<GameObject> copy(a->Get<TemplateAsset>()->Instantiate());
  Asset::Destroy(a);
  EXPECT_TRUE(copy);
  EXPECT_EQ(copy->ChildCount(), 2u);
}

}  // namespace
}  // namespace assettest
