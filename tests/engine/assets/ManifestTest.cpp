// The manifest: direct and all dependencies, in load order.
#include "AssetFixture.h"
#include "engine/assets/AssetBundleManifest.h"

namespace assettest {
namespace {

using engine::AssetBundleManifest;
using Names = std::vector<std::string>;

// Builds dependency graphs between bundle names and checks the order in which a manifest lists
// them, so that a caller can load the list from front to back. Graphs are made in code through
// Add, taken through JSON and a bundle, or read from malformed JSON that must be refused.
class ManifestTest : public AssetTest {};

// Adds the bundles in the order given. A name may be used as a dependency before its own bundle is
// added, as the chain case does.
std::shared_ptr<AssetBundleManifest> Make(const std::vector<std::pair<std::string, Names>>& graph) {
  auto m = std::make_shared<AssetBundleManifest>();
  for (const auto& [name, deps] : graph) m->Add(name, deps);
  return m;
}

TEST_F(ManifestTest, AllDependenciesComeBeforeTheirDependents) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, Names>> graph;
    std::string ask;
    Names direct;
    Names all;
  };
  // The asked bundle is not in its own list. In the diamond, the walk from "a" goes through "b" to
  // "d" and lists d, then b; "c" finds "d" already listed and adds only itself, giving d, b, c.
  // Names are matched without case and come back in lower case, and an unknown name gives empty
  // lists without an error.
  const Case cases[] = {
      {"none", {{"a", {}}}, "a", {}, {}},
      {"chain", {{"ui/a..bytes", {"atlas/b..bytes"}}, {"atlas/b..bytes", {"c"}}, {"c", {}}}, "ui/a..bytes",
       {"atlas/b..bytes"}, {"c", "atlas/b..bytes"}},
      {"diamond", {{"a", {"b", "c"}}, {"b", {"d"}}, {"c", {"d"}}, {"d", {}}}, "a", {"b", "c"}, {"d", "b", "c"}},
      {"case-insensitive", {{"UI/A", {"Atlas/B"}}, {"atlas/b", {}}}, "ui/a", {"atlas/b"}, {"atlas/b"}},
      {"unknown", {{"a", {}}}, "zzz", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = Make(c.graph);
    EXPECT_EQ(m->GetDirectDependencies(c.ask), c.direct);
    EXPECT_EQ(m->GetAllDependencies(c.ask), c.all);
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(ManifestTest, CycleIsLoggedAndEnds) {
  auto m = Make({{"a", {"b"}}, {"b", {"c"}}, {"c", {"a"}}});
  // From "a" the walk reaches "b", then "c", whose dependency "a" is still being walked. That
  // closing step is logged once and dropped, so c and then b are listed.
  EXPECT_EQ(m->GetAllDependencies("a"), (Names{"c", "b"}));
  EXPECT_EQ(Errors(), 1);
}

TEST_F(ManifestTest, ManifestBundleGivesTheManifestAsset) {
  auto original = Make({{"ui/uitest..bytes", {"atlas/common..bytes"}}, {"atlas/common..bytes", {}}});
  engine::AssetBundle* b = engine::AssetBundle::LoadFromMemory(
      Zip({{"AssetBundleManifest.manifest", Text(original->ToJson().dump())}}), "Android");
  ASSERT_NE(b, nullptr);
  engine::Asset* a = b->LoadAsset("AssetBundleManifest");
  ASSERT_NE(a, nullptr);
  auto m = a->Get<AssetBundleManifest>();
  ASSERT_NE(m, nullptr);
  // The order of adding survives the trip through JSON.
  EXPECT_EQ(m->GetAllAssetBundles(), (Names{"ui/uitest..bytes", "atlas/common..bytes"}));
  EXPECT_EQ(m->GetAllDependencies("ui/uitest..bytes"), (Names{"atlas/common..bytes"}));
}

TEST_F(ManifestTest, MalformedManifestsAreRefused) {
  // Unlike Add, FromJson refuses a dependency that is not listed itself. "a" and "A" count as the
  // same name twice.
  const char* cases[] = {
      R"({"bundles": [{"name": "a", "dependencies": ["missing"]}]})",
      R"({"bundles": [{"name": "a"}, {"name": "A"}]})",
      R"({"bundles": [{"dependencies": []}]})",
      R"({"bundles": [{"name": "a", "dependencies": [3]}]})",
      R"({"bundles": {}})",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    int before = Errors();
    EXPECT_EQ(AssetBundleManifest::FromJson(nlohmann::json::parse(c), "test"), nullptr);
    EXPECT_EQ(Errors(), before + 1);
  }
}

}  // namespace
}  // namespace assettest
