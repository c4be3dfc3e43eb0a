// Animators loaded from templates: the controller and its sprites come
// through the template's asset callbacks (made in code, or a bundle's), and
// every copy of the prototype animates its own children.
#include "AnimFixture.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/PictureCodec.h"
#include "engine/assets/TemplateAsset.h"
#include "engine/assets/ZipArchive.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/Template.h"
#include "tests/support/TestSupport.h"

namespace animtest {
namespace {

using engine::Animator;
using engine::GameObject;

// There is no "defaultState", so play starts in "in", the first one listed. "out" has no curves,
// which lets a test see that leaving "in" does not reset what it last wrote.
constexpr const char* kFade = R"({"parameters": [{"name": "out", "type": "trigger"}],
  "states": [
    {"name": "in", "clip": {"length": 1, "curves": [
       {"path": "Body", "property": "alpha", "keys": [[0, 0], [1, 1]]},
       {"path": "Body", "property": "sprite", "sprites": [[0, {"bundle": "fx/common", "asset": "dot"}]]}]},
     "transitions": [{"to": "out", "conditions": [{"parameter": "out", "mode": "if"}]}]},
    {"name": "out", "clip": {"length": 1}}]})";

// The speed of 2 comes from the template's fields and doubles every time worked out below: one
// frame moves the clip on by 2/30 s.
constexpr const char* kFx = R"({"name": "fx", "root": {"name": "Fx",
  "components": [{"type": "Animator", "fields": {"controller": {"bundle": "fx/common", "asset": "fade"}, "speed": 2}}],
  "children": [{"name": "Body", "components": [{"type": "Image"}]}]}})";

// Needs a child "Body" with an Image under the given root; neither lookup is checked for null.
float BodyAlpha(GameObject* root) { return root->Find("Body")->GetComponent<engine::Image>()->Alpha(); }

TEST_F(AnimTest, TemplateAnimatorTakesItsControllerAndSpritesWhileLoadingAndEachCopyAnimatesItsOwnChildren) {
  auto controller = Controller(kFade, "fade");
  auto dot = engine::Sprite::Whole(std::make_shared<engine::Texture>(2, 2), "dot");
  int controllerCalls = 0, spriteCalls = 0;
  std::unique_ptr<engine::Template> tpl;
  {
    engine::TemplateAssets assets;
    // The counters show when and how often the loader asks. They are compared after Load() and
    // before the first copy is made.
    assets.controller = [&](const engine::AssetRef& r) -> std::shared_ptr<const engine::AnimatorControllerData> {
      ++controllerCalls;
      return r.bundle == "fx/common" && r.asset == "fade" ? controller : nullptr;
    };
    assets.sprite = [&](const engine::AssetRef& r) -> std::shared_ptr<engine::Sprite> {
      ++spriteCalls;
      return r.asset == "dot" ? dot : nullptr;
    };
    tpl = engine::Template::Load(kFx, assets, "fx");
  }  // the callbacks are gone from here on
  ASSERT_NE(tpl, nullptr);
  GameObject* proto = tpl->Root();
  auto* protoAnimator = proto->GetComponent<Animator>();
  ASSERT_NE(protoAnimator, nullptr);
  EXPECT_EQ(protoAnimator->Controller(), controller.get());
  EXPECT_FLOAT_EQ(protoAnimator->speed, 2);
  // One call each, although the sprite is named inside the controller rather than in the template:
  // loading also resolves what the controller's clips refer to.
  EXPECT_EQ(controllerCalls, 1);
  EXPECT_EQ(spriteCalls, 1);

  GameObject* first = tpl->Instantiate();
  Frames(3);  // 3 frames at speed 2: 0.2 s
  // Made three frames after the first copy, so that the two are at different times: after the next
  // three frames the first is at 0.4 and the second at 0.2. Shared playing state or shared targets
  // would make them agree.
  GameObject* second = tpl->Instantiate();
  Frames(3);
  auto* a1 = first->GetComponent<Animator>();
  auto* a2 = second->GetComponent<Animator>();
  ASSERT_TRUE(a1 && a2);
  // The copies share one controller object and keep only their own playing state apart.
  EXPECT_EQ(a1->Controller(), controller.get());
  EXPECT_EQ(a2->Controller(), controller.get());
  EXPECT_NEAR(BodyAlpha(first), 0.4f, 1e-3);
  EXPECT_NEAR(BodyAlpha(second), 0.2f, 1e-3);
  // The fade writes 0 at its start, so a 1 here means that no curve was ever applied to the
  // prototype.
  EXPECT_FLOAT_EQ(BodyAlpha(proto), 1);  // the prototype never plays
  EXPECT_EQ(first->Find("Body")->GetComponent<engine::Image>()->GetSprite(), dot);
  EXPECT_EQ(second->Find("Body")->GetComponent<engine::Image>()->GetSprite(), dot);

  // A copy of a playing animator starts afresh on its own tree.
  a1->SetTrigger("out");
  // Copied while "out" is set but not yet used. The trigger must not travel with the copy, or the
  // third animator would leave "in" on its first frame just as the first one does.
  GameObject* third = GameObject::Instantiate(*first);
  Frames(1);
  auto* a3 = third->GetComponent<Animator>();
  EXPECT_TRUE(a1->GetCurrentAnimatorStateInfo(0).IsName("out"));
  EXPECT_TRUE(a3->GetCurrentAnimatorStateInfo(0).IsName("in"));
  EXPECT_FALSE(a3->GetBool("out"));
  EXPECT_NEAR(BodyAlpha(third), 2 * kFrame, 1e-3);
  // The frame that leaves "in" still samples it first: 0.4 + 2/30 is about 0.467, and "out" then
  // leaves that value alone.
  EXPECT_NEAR(BodyAlpha(first), 0.4f + 2 * kFrame, 1e-3);  // "out" has no curves: the last pose stays
  EXPECT_EQ(Errors(), 0);
  EXPECT_EQ(Warnings(), 0);
}

// The bundle decodes this entry as a picture, so it has to be a real PNG; its white pixels are
// never looked at.
std::vector<std::uint8_t> Png() {
  engine::Texture t(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t.SetPixel(x, y, {1, 1, 1, 1});
  return engine::PictureCodec::EncodePng(t);
}

TEST_F(AnimTest, BundleTemplateFindsTheControllerEntryItNames) {
  testsupport::LogCapture log;
  // Loaded bundles are not tied to the fixture's runtime, so the test clears them here and again
  // at its end to keep them from reaching other tests.
  engine::AssetBundle::UnloadAllAssetBundles(true);
  engine::ZipWriter zip;
  zip.Add("fade.controller.json", std::string_view(kFade));
  zip.Add("fx.template.json", std::string_view(kFx));
  // Names a controller that is not among the entries, to see what the template does without it.
  zip.Add("lost.template.json", std::string_view(R"({"root": {"name": "Lost",
      "components": [{"type": "Animator", "fields": {"controller": {"asset": "nope"}}}]}})"));
  zip.Add("dot.png", Png(), false);
  // The templates ask for bundle "fx/common", while the name given here carries a suffix. The
  // controller and sprite checks below pass only if the two are matched.
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromMemory(zip.Finish(), "fx/common..bytes");
  ASSERT_NE(bundle, nullptr);
  auto fx = bundle->LoadAsset("fx")->Get<engine::TemplateAsset>();
  ASSERT_NE(fx, nullptr);
  GameObject* copy = fx->Instantiate();
  Frames(6);
  auto* a = copy->GetComponent<Animator>();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(a->Controller(), nullptr);
  // Compares addresses: the template must hold the very object that LoadAsset returns, not a
  // second one parsed from the same entry. The sprite is held to the same rule.
  EXPECT_EQ(a->Controller(), bundle->LoadAsset("fade")->Get<engine::AnimatorControllerData>().get());
  EXPECT_NEAR(BodyAlpha(copy), 0.4f, 1e-3);
  EXPECT_EQ(copy->Find("Body")->GetComponent<engine::Image>()->GetSprite(),
            bundle->LoadAsset("dot")->Get<engine::Sprite>());

  auto lost = bundle->LoadAsset("lost")->Get<engine::TemplateAsset>();
  ASSERT_NE(lost, nullptr);
  // A controller that cannot be found costs only the controller: the template still loads and its
  // Animator is there, with none set.
  EXPECT_EQ(lost->Prototype()->GetComponent<Animator>()->Controller(), nullptr);
  EXPECT_EQ(log.Count("animator controller \"nope\""), 1);
  engine::AssetBundle::UnloadAllAssetBundles(true);
}

}  // namespace
}  // namespace animtest
