// Scenes loaded by name from scene bundles.
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/SceneLibrary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace assettest {
namespace {

// Counts its own callbacks in statics, which outlive the scene's objects; SetUp clears them for
// each test. The 3 in Start is the number of Woken components in kScene, so a Start that runs
// while any of them still waits for Awake is counted.
struct Woken : engine::Component {
  static inline int awake = 0;
  static inline int startedBeforeAllAwake = 0;
  void Awake() override { ++awake; }
  void Start() override {
    if (awake < 3) ++startedBeforeAllAwake;
  }
};

class SceneLibraryTest : public AssetTest {
 protected:
  engine::Runtime rt;
  void SetUp() override {
    AssetTest::SetUp();
    // The scene text names its components by string, so the type has to be registered under
    // "Woken" before a scene is loaded.
    engine::ComponentRegistry::Register<Woken>("Woken");
    Woken::awake = Woken::startedBeforeAllAwake = 0;
    engine::SceneLibrary::Install(rt);
  }
};

constexpr const char* kScene = R"({"name": "Main", "roots": [
  {"name": "Game", "components": [{"type": "Woken"}],
   "children": [{"name": "GameComponents", "components": [{"type": "Woken"}]}]},
  {"name": "AVGCanvas", "components": [{"type": "Woken"}]}
]})";

TEST_F(SceneLibraryTest, SceneFromALoadedSceneBundleReplacesTheActiveOne) {
  // Stands in the active scene before the load; its absence afterwards shows that the old scene
  // was cleared.
  engine::GameObject::Create("Old");
  // The entry "main.scene.json" is then loaded as plain "main".
  auto* bundle = engine::AssetBundle::LoadFromMemory(Zip({{"main.scene.json", Text(kScene)}}), "scenes");
  ASSERT_NE(bundle, nullptr);
  ASSERT_NE(rt.LoadScene("main"), nullptr);
  EXPECT_EQ(engine::GameObject::FindRoot("Old"), nullptr);
  EXPECT_NE(engine::GameObject::FindByPath("Game/GameComponents"), nullptr);
  EXPECT_NE(engine::GameObject::FindRoot("AVGCanvas"), nullptr);
  rt.RunFrames(1);
  EXPECT_EQ(Woken::awake, 3);
  EXPECT_EQ(Woken::startedBeforeAllAwake, 0);
}

TEST_F(SceneLibraryTest, UnknownSceneIsALoggedFailure) {
  EXPECT_EQ(rt.LoadScene("Nowhere"), nullptr);  // no bundle, no packed file
  EXPECT_GE(Errors(), 1);
  // The bundle itself loads, so the failure comes only when the scene's text is parsed.
  auto* bundle = engine::AssetBundle::LoadFromMemory(Zip({{"bad.scene.json", Text("{not json")}}), "bad");
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(rt.LoadScene("bad"), nullptr);
}

}  // namespace
}  // namespace assettest
