// Materials rebuilt from their serialised descriptions: the shader from its
// bundle, by name, or the stand-in; each kind of property; the readings of
// property values; what a bad description gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "src/assets/loaders/MaterialLoader.h"
#include "src/assets/loaders/SpriteLoader.h"
#include "tests/src/luawindows/WindowFixture.h"

namespace luawin {
namespace {

using avg::MaterialLoader;
using avg::MaterialValues;

// What a load callback reported. done tells a load that has not answered yet from one that
// answered with a failure, since ok is false in both.
struct Result {
  bool done = false;
  bool ok = false;
  // Borrowed: the material goes once its loader has been released and collected.
  engine::Material* mat = nullptr;
};

class MaterialTest : public WindowTest {
 protected:
  // The callback writes through a reference to r, so r has to live until the load has answered.
  // That is why the tests wait for done before they let it go.
  MaterialLoader* Load(const std::string& path, Result& r) {
    return MaterialLoader::Load(path, [&r](bool ok, engine::Material* mat) { r = {true, ok, mat}; });
  }
};

TEST_F(MaterialTest, TheShaderComesFromItsBundleAndEveryPropertyIsSet) {
  Result r;
  MaterialLoader* loader = Load("material/gray", r);
  ASSERT_TRUE(RunUntil([&] { return r.done; }));
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.mat, loader->Mat());
  const engine::Material& m = *r.mat;
  EXPECT_EQ(m.Shader(), "ColorMix") << "the bundle's shader wins over the name";
  EXPECT_EQ(m.Name(), "gray");
  EXPECT_FLOAT_EQ(m.GetFloat("_Gray"), 0.75f);
  EXPECT_EQ(m.GetColor("_Tint"), (engine::Color{1, 0.5f, 0, 1}));
  EXPECT_EQ(m.GetVector("_Dir"), (engine::Color{1, 2, 3, 4}));
  const engine::MaterialTexture* main = m.GetTexture("_MainTex");
  ASSERT_TRUE(main && main->texture);
  EXPECT_EQ(main->texture->Width(), 8);
  // A texture described without numbers gets scale 1 and offset 0; the second texture below
  // carries all four of its own.
  EXPECT_EQ(main->scale, (engine::Vec2{1, 1}));
  EXPECT_EQ(main->offset, (engine::Vec2{0, 0}));
  const engine::MaterialTexture* detail = m.GetTexture("_Detail");
  ASSERT_TRUE(detail && detail->texture);
  EXPECT_EQ(detail->scale, (engine::Vec2{2, 3}));
  EXPECT_EQ(detail->offset, (engine::Vec2{0.25f, 0.5f}));
  // The material's loader holds one texture loader for each of the two textures, and these must be
  // given back along with the material.
  EXPECT_EQ(loader->TextureLoaders().size(), 2u);
  EXPECT_EQ(log->Count("Shader"), 0);
  // Shared by path; the last release and a collection drop the material and
  // give the texture loaders back.
  Result again;
  // A repeated load of a finished path answers inside the call, before any frame runs, and takes a
  // second reference. Hence the two releases below.
  EXPECT_EQ(Load("material/gray", again), loader);
  EXPECT_TRUE(again.done && again.mat == r.mat);
  loader->Release();
  loader->Release();
  // Releasing the last reference does not remove the loader at once; the collection does.
  avg::KResourceModule::Collect();
  EXPECT_EQ(avg::AbstractResourceLoader::GetCount<MaterialLoader>(), 0);
  const avg::TextureLoader* texture = avg::AbstractResourceLoader::Find<avg::TextureLoader>("image/pic");
  // Either outcome is fine: the texture loader may be gone already, or still wait without
  // references for a later collection.
  EXPECT_TRUE(!texture || texture->RefCount() == 0);
}

// The shader is sought in its bundle, then by its name, and at last Diffuse stands in, so a
// material is made even when both searches fail. Each failed search is logged once, and a name
// that resolves is not reported.
TEST_F(MaterialTest, ShaderFallsBackToItsNameThenToTheStandIn) {
  Result byName, fallback;
  MaterialLoader* a = Load("material/byname", byName);
  MaterialLoader* b = Load("material/fallback", fallback);
  ASSERT_TRUE(RunUntil([&] { return byName.done && fallback.done; }));
  ASSERT_TRUE(byName.mat && fallback.mat);
  EXPECT_EQ(byName.mat->Shader(), "ColorMix");
  EXPECT_EQ(fallback.mat->Shader(), "Diffuse");
  EXPECT_EQ(log->Count("无法加载Shader资源: shader/none"), 1);
  EXPECT_EQ(log->Count("找不到Shader: NoSuchPass"), 1);
  EXPECT_EQ(log->Count("找不到Shader: ColorMix"), 0);
  // A missing texture and a malformed colour are logged and left out; the
  // rest of the material is made.
  EXPECT_EQ(log->Count("找不到纹理: image/none"), 1);
  EXPECT_EQ(byName.mat->GetTexture("_MainTex"), nullptr);
  EXPECT_FALSE(byName.mat->HasProperty("_Tint"));
  EXPECT_EQ(log->Count("Bad value of _Tint"), 1);
  EXPECT_FLOAT_EQ(byName.mat->GetFloat("_Amount"), 0.5f);
  a->Release();
  b->Release();
}

// The description may be malformed, of another kind, such as a picture, or absent. The callback
// still comes, with false and null, so a waiting caller is not left hanging. The path is part of
// the message, so each count of 1 belongs to its own case.
TEST_F(MaterialTest, WhatIsNoDescriptionGivesNoMaterial) {
  for (const char* path : {"material/broken", "image/pic", "material/none"}) {
    SCOPED_TRACE(path);
    Result r;
    MaterialLoader* loader = Load(path, r);
    ASSERT_TRUE(RunUntil([&] { return r.done; }));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.mat, nullptr);
    EXPECT_EQ(log->Count(std::string("Null Material: ") + path), 1);
    loader->Release();
  }
}

// A texture value is a path alone or a path with exactly four numbers, tiling x and y, then offset
// x and y: "bg/room|2|1|0.5|-1" gives tiling 2, 1 and offset 0.5, -1. Colours and vectors need
// exactly four finite numbers.
TEST(MaterialValuesTest, PropertyValuesReadOrAreRefused) {
  const auto tex = MaterialValues::Texture("bg/room");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->path, "bg/room");
  EXPECT_EQ(tex->tilingX, 1);
  EXPECT_EQ(tex->offsetY, 0);
  const auto full = MaterialValues::Texture("bg/room|2|1|0.5|-1");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->tilingX, 2);
  EXPECT_EQ(full->offsetX, 0.5f);
  EXPECT_EQ(full->offsetY, -1);
  // Each text goes through all three readers, which judge it independently: "1,2,3,4" is a path, a
  // colour and a vector at once, while the RGBA form is no vector. The caller must know the
  // property's kind, since the text does not settle it.
  struct Case {
    const char* value;
    bool texture, colour, vector;
  } cases[] = {
      {"a|1|1", false, false, false},           // tiling without the offset
      {"a|1|x|0|0", false, false, false},       // not a number
      {"RGBA(1, 0.5, 0, 1)", true, true, false},  // a plain path for a texture
      {"1,2,3,4", true, true, true},
      {"(1, 2, 3)", true, false, false},        // three values
      {"(1, 2, 3, inf)", true, false, false},   // not finite
      {"RGBA(1, 2, 3, 4, 5)", true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(MaterialValues::Texture(c.value).has_value(), c.texture);
    EXPECT_EQ(MaterialValues::Color(c.value).has_value(), c.colour);
    EXPECT_EQ(MaterialValues::Vector(c.value).has_value(), c.vector);
  }
  const auto colour = MaterialValues::Color("RGBA(1, 0.5, 0, 1)");
  ASSERT_TRUE(colour);
  EXPECT_EQ(*colour, (std::array<float, 4>{1, 0.5f, 0, 1}));
  // Spaces around the number are accepted, but anything else after it refuses the whole value
  // instead of reading the leading 1.5.
  EXPECT_EQ(MaterialValues::Range(" 0.25 "), 0.25f);
  EXPECT_FALSE(MaterialValues::Range("1.5x"));
  EXPECT_FALSE(MaterialValues::Range(""));
}

}  // namespace
}  // namespace luawin
