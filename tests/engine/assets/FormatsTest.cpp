// The JSON forms carried by bundles: atlas, material, font, audio clip,
// animator controller, particle settings.
#include "AssetFixture.h"
#include "engine/assets/AnimatorControllerData.h"
#include "engine/assets/ParticleSettings.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Material.h"

namespace assettest {
namespace {

using engine::Asset;
using engine::AssetBundle;

// Feeds small JSON texts, pictures and sounds to the engine's readers and checks the objects that
// come out, or that nothing comes out and an error is logged. Most tests pack the entries into a
// zip in memory, load it as a bundle and ask for an asset by name, so name lookup and references
// between entries are exercised along with the parsing. The tests of malformed controllers and
// particle settings call FromJson directly instead. Failure tests compare the fixture's running
// error count before and after each case, because it keeps growing within a test.
class FormatsTest : public AssetTest {};

// Two sprites on a 16 x 8 page. The second one ends exactly at the page's corner (8 + 8 = 16, 4 +
// 4 = 8), so a rect that touches the edge must still be accepted. It also leaves out its pivot,
// which is therefore optional.
const char* kAtlas = R"({
  "texture": "common.spriteatlas.page0",
  "sprites": [
    {"id": 1, "name": "btn", "rect": [0, 0, 8, 4], "pivot": [0, 1]},
    {"id": 2, "name": "dot", "rect": [8, 4, 8, 4]}
  ]})";

TEST_F(FormatsTest, AtlasCutsSpritesFromItsPagePicture) {
  // The atlas names its page without the .png ending, so the picture's entry name must match once
  // its extension is dropped.
  AssetBundle* b = AssetBundle::LoadFromMemory(
      Zip({{"common.spriteatlas", Text(kAtlas)}, {"common.spriteatlas.page0.png", Png(16, 8), false}}));
  ASSERT_NE(b, nullptr);
  Asset* a = b->LoadAsset("common.spriteatlas");
  ASSERT_NE(a, nullptr);
  // The full entry name and the shorter one without .spriteatlas must give the same Asset pointer,
  // not a second load.
  EXPECT_EQ(b->LoadAsset("common"), a);
  auto atlas = a->Get<engine::SpriteAtlas>();
  ASSERT_NE(atlas, nullptr);
  EXPECT_EQ(atlas->Count(), 2u);
  auto btn = atlas->GetSprite("btn"), dot = atlas->GetSprite("dot");
  ASSERT_TRUE(btn && dot);
  EXPECT_EQ(atlas->GetSprite("none"), nullptr);
  // Compares pointers, not pixels: the sprite must share the texture the bundle hands out for the
  // page, not hold a copy.
  EXPECT_EQ(btn->texture, b->LoadAsset("common.spriteatlas.page0")->Get<engine::Texture>());
  EXPECT_EQ(btn->width, 8);
  EXPECT_EQ(btn->pivot.x, 0);
  EXPECT_EQ(btn->pivot.y, 1);
  EXPECT_EQ(dot->x, 8);
  EXPECT_EQ(dot->y, 4);
  EXPECT_EQ(atlas->Find("dot")->id, 2);
  // Destroying the atlas leaves the page picture, which it only borrowed.
  Asset::Destroy(a);
  // The sprite taken earlier still reaches the page after the atlas is gone; 16 is the width the
  // picture was made with.
  EXPECT_EQ(btn->texture->Width(), 16);
}

TEST_F(FormatsTest, AtlasWithoutItsPageOrWithRectsOutsideItFails) {
  // Against the 16 x 8 page, the first rect ends at x = 10 + 8 = 18 and the second at y = 6 + 4 =
  // 10. Then come a negative origin, a zero width, a page that is not in the bundle, a texture of
  // the wrong type, no texture at all, and a root that is not an object.
  const char* cases[] = {
      R"({"texture": "pg", "sprites": [{"name": "x", "rect": [10, 0, 8, 4]}]})",
      R"({"texture": "pg", "sprites": [{"name": "x", "rect": [0, 6, 1, 4]}]})",
      R"({"texture": "pg", "sprites": [{"name": "x", "rect": [-1, 0, 2, 2]}]})",
      R"({"texture": "pg", "sprites": [{"name": "x", "rect": [0, 0, 0, 1]}]})",
      R"({"texture": "nopage", "sprites": []})",
      R"({"texture": 7})",
      R"({"sprites": []})",
      R"([])",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"a.spriteatlas", Text(c)}, {"pg.png", Png(16, 8), false}}));
    int before = Errors();
    EXPECT_EQ(b->LoadAsset("a"), nullptr);
    // Asks for at least one new error rather than exactly one, so a failed load may log more than
    // a single line.
    EXPECT_GT(Errors(), before);
    // Each round reuses the entry names "a" and "pg", so the bundle is dropped before the next one
    // is loaded.
    b->Unload(true);
  }
}

TEST_F(FormatsTest, AtlasPageMayComeFromANamedBundle) {
  // The bundle is registered with a "..bytes" ending while the atlas refers to plain
  // "atlas/pages"; the lookup has to treat the two as the same bundle.
  AssetBundle* pages = AssetBundle::LoadFromMemory(Zip({{"page.png", Png(16, 8), false}}), "atlas/pages..bytes");
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"a.spriteatlas", Text(R"({
      "texture": {"bundle": "atlas/pages", "asset": "page"},
      "sprites": [{"name": "x", "rect": [0, 0, 16, 8]}]})")}}));
  Asset* a = b->LoadAsset("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Get<engine::SpriteAtlas>()->GetTexture(), pages->LoadAsset("page")->Get<engine::Texture>());
}

TEST_F(FormatsTest, MaterialReadsShaderAndEveryPropertyKind) {
  // Covers the short and long form of each kind: a colour as hex or as numbers, a vector with
  // fewer than four parts, and a texture as a bare name or as an object with scale and offset.
  const char* mat = R"({
    "shader": "UI/ColorMix",
    "floats": {"_Strength": 0.25},
    "colors": {"_Color": "#FF800040", "_Tint": [0, 0.5, 1]},
    "vectors": {"_Params": [1, 2, 3, 4], "_Short": [5, 6]},
    "textures": {"_MainTex": "noise", "_Mask": {"texture": "noise", "scale": [2, 3], "offset": [0.5, 0]}}
  })";
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"mix.mat.json", Text(mat)}, {"noise.png", Png(4, 4), false}}));
  Asset* a = b->LoadAsset("mix");
  ASSERT_NE(a, nullptr);
  auto m = a->Get<engine::Material>();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->Shader(), "UI/ColorMix");
  EXPECT_EQ(m->Name(), "mix");
  EXPECT_FLOAT_EQ(m->GetFloat("_Strength"), 0.25f);
  engine::Color c = m->GetColor("_Color");
  EXPECT_FLOAT_EQ(c.r, 1);
  // The hex digits run red, green, blue, alpha: in #FF800040 green is 0x80 = 128 and alpha is 0x40
  // = 64, each divided by 255.
  EXPECT_NEAR(c.g, 128 / 255.0, 1e-6);
  EXPECT_NEAR(c.a, 64 / 255.0, 1e-6);
  // A colour given as three numbers gets alpha 1, so it is opaque by default.
  EXPECT_FLOAT_EQ(m->GetColor("_Tint").a, 1);
  EXPECT_FLOAT_EQ(m->GetVector("_Params").a, 4);
  // Vectors come back in the colour type, so b is the third part. Parts left out of a vector are
  // 0, unlike a colour's missing alpha.
  EXPECT_FLOAT_EQ(m->GetVector("_Short").b, 0);
  auto noise = b->LoadAsset("noise")->Get<engine::Texture>();
  ASSERT_NE(m->GetTexture("_MainTex"), nullptr);
  EXPECT_EQ(m->GetTexture("_MainTex")->texture, noise);
  EXPECT_EQ(m->GetTexture("_Mask")->scale.y, 3);
  EXPECT_EQ(m->GetTexture("_Mask")->offset.x, 0.5f);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(FormatsTest, MaterialNumbersBeyondAFloatAreRefused) {
  struct Case {
    const char* what;
    const char* json;
    bool loads;
  };
  // A float ends near 3.403e38. The refused values are finite as doubles but would become infinite
  // when narrowed, while 3.4e38 just fits. The scale case names a texture the bundle lacks, but
  // that alone only warns, so the scale is what makes it fail.
  const Case cases[] = {
      {"a float", R"({"shader": "S", "floats": {"_Power": 1e78}})", false},
      {"a colour part", R"({"shader": "S", "colors": {"_C": [1, 1, -1e39]}})", false},
      {"a vector part", R"({"shader": "S", "vectors": {"_V": [1e300]}})", false},
      {"a texture scale", R"({"shader": "S", "textures": {"_T": {"texture": "t", "scale": [1, 5e38]}}})", false},
      {"the largest float", R"({"shader": "S", "floats": {"_Power": 3.4e38, "_Low": -3.4e38}})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"m.mat.json", Text(c.json)}}));
    ASSERT_NE(b, nullptr);
    Asset* a = b->LoadAsset("m");
    EXPECT_EQ(a != nullptr, c.loads);
    if (a) {
      // Holds for the single accepted case; another accepted case would need the same _Power or
      // its own expected value.
      EXPECT_FLOAT_EQ(a->Get<engine::Material>()->GetFloat("_Power"), 3.4e38f);
    }
    b->Unload(true);
  }
}

TEST_F(FormatsTest, MaterialWithMissingTextureLoadsWithAWarning) {
  AssetBundle* b =
      AssetBundle::LoadFromMemory(Zip({{"m.mat.json", Text(R"({"shader": "S", "textures": {"_MainTex": "gone"}})")}}));
  Asset* a = b->LoadAsset("m");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(Warnings(), 1);
  // The property slot is still there with its texture null, so callers must check the inner
  // pointer as well as the slot.
  EXPECT_EQ(a->Get<engine::Material>()->GetTexture("_MainTex")->texture, nullptr);
}

TEST_F(FormatsTest, FontKeepsItsBytes) {
  // Eight bytes are far too few for a usable font, so the load can succeed only if it keeps the
  // bytes without parsing them.
  Bytes ttf = {0x00, 0x01, 0x00, 0x00, 0x00, 0x0A, 0x00, 0x80};
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"font/serifcn-semibold.ttf", ttf}}));
  // The entry is found without its font/ folder and without its extension.
  auto f = b->LoadAsset("serifcn-semibold")->Get<engine::Font>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->name, "serifcn-semibold");
  ASSERT_EQ(f->bytes->size(), ttf.size());
  // The cast to an unsigned byte keeps 0x80 at 128; read as a signed char it would be -128 and the
  // comparison would fail.
  EXPECT_EQ(static_cast<std::uint8_t>(f->bytes->data()[7]), 0x80);
}

TEST_F(FormatsTest, WavEntryIsAnAudioClip) {
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"se_click.wav", Wav(0.5)}}));
  Asset* a = b->LoadAsset("se_click");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Kind(), "audio clip");
  auto clip = a->Get<engine::AudioClip>();
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), 0.5, 0.01);
}

TEST_F(FormatsTest, AnimatorControllerReadsStatesClipsAndTransitions) {
  // The events are listed out of time order on purpose, and the sprite keys use both reference
  // forms, an object and a bare name.
  const char* ctl = R"({
    "parameters": [{"name": "show", "type": "trigger"}, {"name": "speed", "type": "float", "default": 2},
                   {"name": "on", "type": "bool", "default": true}],
    "defaultState": "hidden",
    "states": [
      {"name": "idle", "clip": {"length": 1, "loop": true,
        "curves": [{"path": "Body", "property": "alpha", "keys": [[0, 0], [1, 1]]},
                   {"property": "sprite", "interpolation": "step",
                    "sprites": [[0, {"bundle": "role/a", "asset": "eyes", "sprite": "open"}], [0.9, "eyes_shut"]]}],
        "events": [{"time": 0.8, "function": "Late"}, {"time": 0.2, "function": "Early", "string": "s", "int": 3}]}},
      {"name": "hidden", "speed": 0.5,
       "transitions": [{"to": "idle", "duration": 0.25, "conditions": [{"parameter": "show", "mode": "if"},
                                                                       {"parameter": "speed", "mode": "greater", "threshold": 1}]}]}
    ],
    "anyStateTransitions": [{"to": "hidden", "hasExitTime": true, "exitTime": 0.5}]
  })";
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"face.controller.json", Text(ctl)}}));
  Asset* a = b->LoadAsset("face");
  ASSERT_NE(a, nullptr);
  auto c = a->Get<engine::AnimatorControllerData>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->defaultState, "hidden");
  ASSERT_EQ(c->parameters.size(), 3u);
  EXPECT_EQ(c->FindParameter("show")->type, engine::AnimatorParameter::Type::Trigger);
  EXPECT_EQ(c->FindParameter("speed")->defaultValue, 2);
  // Defaults are held as numbers whatever the parameter's type, so a bool's true is read back as
  // 1.
  EXPECT_EQ(c->FindParameter("on")->defaultValue, 1);
  const auto* idle = c->FindState("idle");
  ASSERT_NE(idle, nullptr);
  EXPECT_TRUE(idle->clip.loop);
  ASSERT_EQ(idle->clip.curves.size(), 2u);
  EXPECT_EQ(idle->clip.curves[0].path, "Body");
  EXPECT_EQ(idle->clip.curves[0].keys[1].value, 1);
  EXPECT_EQ(idle->clip.curves[1].interpolation, engine::AnimationCurve::Interpolation::Step);
  EXPECT_EQ(idle->clip.curves[1].sprites[0].second.bundle, "role/a");
  EXPECT_EQ(idle->clip.curves[1].sprites[0].second.sprite, "open");
  // A bare string in a sprite key fills the asset part of the reference, where the object form
  // names bundle, asset and sprite separately.
  EXPECT_EQ(idle->clip.curves[1].sprites[1].second.asset, "eyes_shut");
  ASSERT_EQ(idle->clip.events.size(), 2u);
  EXPECT_EQ(idle->clip.events[0].function, "Early");  // sorted by time
  // The argument must move together with its event when the list is reordered.
  EXPECT_EQ(idle->clip.events[0].intParameter, 3);
  const auto* hidden = c->FindState("hidden");
  EXPECT_EQ(hidden->speed, 0.5f);
  ASSERT_EQ(hidden->transitions.size(), 1u);
  EXPECT_EQ(hidden->transitions[0].conditions[1].mode, engine::AnimatorCondition::Mode::Greater);
  EXPECT_TRUE(c->anyStateTransitions[0].hasExitTime);
}

TEST_F(FormatsTest, MalformedControllersAreRefused) {
  // In order: an unknown parameter type, a repeated parameter, a repeated state, a condition on an
  // undeclared parameter, a negative duration, an unknown condition mode, key times running
  // backwards from 1 to 0, a default state that does not exist, and an unknown interpolation.
  const char* cases[] = {
      R"({"parameters": [{"name": "p", "type": "colour"}]})",
      R"({"parameters": [{"name": "p"}, {"name": "p"}]})",
      R"({"states": [{"name": "a"}, {"name": "a"}]})",
      R"({"states": [{"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "x"}]}]}]})",
      R"({"states": [{"name": "a", "transitions": [{"to": "a", "duration": -1}]}]})",
      R"({"parameters": [{"name": "p"}], "states": [{"name": "a", "transitions": [{"to": "a", "conditions": [{"parameter": "p", "mode": "around"}]}]}]})",
      R"({"states": [{"name": "a", "clip": {"curves": [{"property": "x", "keys": [[1, 0], [0, 1]]}]}}]})",
      R"({"states": [{"name": "a"}], "defaultState": "b"})",
      R"({"states": [{"name": "a", "clip": {"curves": [{"property": "x", "interpolation": "cubic"}]}}]})",
      // Numbers beyond a float's range, which would turn infinite.
      R"({"states": [{"name": "a", "speed": 1e39}]})",
      R"({"states": [{"name": "a", "clip": {"length": 1, "curves": [{"property": "alpha", "keys": [[0, -4e38]]}]}}]})",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    int before = Errors();
    // Each text must be valid JSON, since parse throws on bad syntax before FromJson is reached;
    // only the content may be wrong.
    EXPECT_EQ(engine::AnimatorControllerData::FromJson("c", nlohmann::json::parse(c), "test"), nullptr);
    EXPECT_EQ(Errors(), before + 1);
  }
}

TEST_F(FormatsTest, ParticleSettingsReadRangesShapeAndCurves) {
  const char* ps = R"({
    "duration": 2, "loop": false, "maxParticles": 50, "simulationSpace": "world",
    "startLifetime": [0.5, 1.5], "startSpeed": 120, "startColor": "#FFFF00",
    "emission": {"rate": 0, "bursts": [{"time": 0, "count": 30}]},
    "shape": {"type": "cone", "radius": 4, "angle": 25},
    "colorOverLifetime": [{"time": 0, "color": "#FFFFFFFF"}, {"time": 1, "color": "#FFFFFF00"}],
    "sizeOverLifetime": [[0, 1], [1, 0.2]],
    "sprite": {"asset": "sparks", "sprite": "spark"}
  })";
  // The picture and the atlas both answer to "sparks". The atlas's texture must resolve to the
  // picture and the particle's sprite to the atlas, so the kind of asset wanted decides between
  // them.
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"burst.particles.json", Text(ps)}, {"sparks.png", Png(4, 4), false},
           {"sparks.spriteatlas", Text(R"({"texture": "sparks", "sprites": [{"name": "spark", "rect": [0, 0, 2, 2]}]})")}}));
  Asset* a = b->LoadAsset("burst");
  ASSERT_NE(a, nullptr);
  auto p = a->Get<engine::ParticleSettings>();
  EXPECT_FALSE(p->loop);
  EXPECT_EQ(p->maxParticles, 50);
  EXPECT_EQ(p->simulationSpace, engine::ParticleSettings::Space::World);
  EXPECT_EQ(p->startLifetime.min, 0.5f);
  EXPECT_EQ(p->startLifetime.max, 1.5f);
  EXPECT_EQ(p->startSpeed.min, 120);
  // A single number stands for a range whose two ends are equal, so 120 is both min and max.
  EXPECT_EQ(p->startSpeed.max, 120);
  EXPECT_EQ(p->startColor.b, 0);
  EXPECT_EQ(p->emissionRate, 0);
  ASSERT_EQ(p->bursts.size(), 1u);
  EXPECT_EQ(p->bursts[0].count, 30);
  EXPECT_EQ(p->shape.type, engine::ParticleShape::Type::Cone);
  EXPECT_EQ(p->colorOverLifetime[1].second.a, 0);
  EXPECT_FLOAT_EQ(p->sizeOverLifetime[1].second, 0.2f);
  ASSERT_NE(p->sprite, nullptr);
  // The typed LoadAsset picks the atlas over the picture of the same name, and the sprite must be
  // the very object that atlas holds.
  EXPECT_EQ(p->sprite, b->LoadAsset<engine::SpriteAtlas>("sparks")->Get<engine::SpriteAtlas>()->GetSprite("spark"));
  // The reference as written is kept beside the sprite it resolved to.
  EXPECT_EQ(p->spriteReference.sprite, "spark");
}

TEST_F(FormatsTest, MalformedParticleSettingsAreRefused) {
  // Among these are a range with its ends swapped (2 before 1), negative rates, counts and
  // durations, curve times going back from 0.5 to 0.2, a box with two sizes, and numbers too large
  // for a float.
  const char* cases[] = {
      R"({"startSize": [2, 1]})",
      R"({"startSize": "big"})",
      R"({"simulationSpace": "galaxy"})",
      R"({"emission": {"rate": -1}})",
      R"({"emission": {"bursts": [{"count": -3}]}})",
      R"({"colorOverLifetime": [{"time": 0.5, "color": "#FFF"}]})",
      R"({"sizeOverLifetime": [[0.5, 1], [0.2, 1]]})",
      R"({"duration": -1})",
      R"({"shape": {"box": [1, 2]}})",
      R"({"sprite": 12})",
      R"({"duration": 1e78})",
      R"({"startSpeed": [-1e39, 0]})",
  };
  // A default resolver is enough here: the one case with a sprite gives a number, so there is no
  // name to look up.
  engine::AssetResolver none;
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    int before = Errors();
    EXPECT_EQ(engine::ParticleSettings::FromJson("p", nlohmann::json::parse(c), none, "test"), nullptr);
    // Exactly one error each: a refused text must be reported, and reported only once.
    EXPECT_EQ(Errors(), before + 1);
  }
}

}  // namespace
}  // namespace assettest
