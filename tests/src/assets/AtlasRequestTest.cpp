// Atlas requests answered from the path-packed atlas bundle of the fixture.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ResourceFixture.h"
#include "engine/canvas/SpriteAtlas.h"
#include "engine/canvas/SpriteAtlasRequests.h"
#include "src/assets/loaders/SpriteAtlasExtModule.h"
#include "src/core/AppEngine.h"
#include "src/assets/loaders/SpriteAtlasHelper.h"

namespace restest {
namespace {

class AtlasRequestTest : public ResourceTest {};

TEST_F(AtlasRequestTest, ARequestIsAnsweredFromTheAtlasBundleAndRepeatsShareOneLoader) {
  engine::GameObject* o = engine::GameObject::Create("Atlases");
  // Adding the component registers it for atlas requests, as the log line confirms; the requests
  // below have no one to answer them before that.
  auto* helper = o->AddComponent<avg::SpriteAtlasHelper>();
  EXPECT_EQ(log->Count("Register OnAtlasRequested."), 1);
  std::vector<std::shared_ptr<engine::SpriteAtlas>> answers;
  auto answer = [&](std::shared_ptr<engine::SpriteAtlas> a) { answers.push_back(std::move(a)); };
  engine::SpriteAtlasRequests::Request("common", answer);
  engine::SpriteAtlasRequests::Request("common", answer);
  ASSERT_EQ(answers.size(), 2u) << "answered within the request";
  ASSERT_NE(answers[0], nullptr);
  EXPECT_EQ(answers[0], answers[1]);
  EXPECT_NE(answers[0]->Find("btn_ok"), nullptr);
  const std::string ext = avg::AppEngine::GetConfig(avg::CorvexDefaultConfigs::AssetBundleExt).value_or("");
  // Atlas bundles are addressed by path, so the extension follows directly:
  // "atlas/common.spriteatlas" + ".bytes", with no extra dot.
  const std::string url = "atlas/common.spriteatlas" + ext;
  auto* loader = avg::AbstractResourceLoader::Find<avg::AssetFileLoader>(url);
  ASSERT_NE(loader, nullptr);
  // Each answered request takes a reference on the shared loader, so two requests make a count of
  // 2.
  EXPECT_EQ(loader->RefCount(), 2);
  ASSERT_NE(loader->Asset(), nullptr);
  EXPECT_EQ(loader->Asset()->Name(), "common") << "named after the tag";
  EXPECT_EQ(log->Count("Request SpriteAtlas:common, path:" + url), 2);

  // A tag without a bundle is logged and left unanswered.
  engine::SpriteAtlasRequests::Request("missing", answer);
  EXPECT_EQ(answers.size(), 2u);
  EXPECT_EQ(log->Count("Not found SpriteAtlas:missing"), 1);

  // Disabled, the helper no longer answers.
  helper->SetEnabled(false);
  EXPECT_EQ(engine::SpriteAtlasRequests::Count(), 0u);
  engine::SpriteAtlasRequests::Request("common", answer);
  EXPECT_EQ(answers.size(), 2u);

  // The module answers the same way once its Init has run.
  avg::SpriteAtlasExtModule module;
  // The helper only lends itself to run the routine here. It is disabled and no longer answers, so
  // the third answer below can only come from the module.
  helper->StartRoutine(module.Init());
  engine::SpriteAtlasRequests::Request("common", answer);
  EXPECT_EQ(answers.size(), 3u);
  EXPECT_EQ(loader->RefCount(), 3);
  module.UnRegister();
  // Gives back one reference for each answered request: two answered through the helper and one
  // through the module.
  for (int i = 0; i < 3; ++i) loader->Release();
  // The request for the missing tag may have left a loader in the pool, so it is looked up and
  // released only if found.
  if (auto* missing = avg::AbstractResourceLoader::Find<avg::AssetFileLoader>("atlas/missing.spriteatlas" + ext))
    missing->Release();
}

}  // namespace
}  // namespace restest
