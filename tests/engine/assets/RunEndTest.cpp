// Bundles, stored assets and waiting asynchronous work end with the runtime.
#include "AssetFixture.h"
#include "engine/assets/AsyncWork.h"
#include "engine/core/Runtime.h"

namespace assettest {
namespace {

using engine::Asset;
using engine::AssetBundle;
using engine::Runtime;

class AssetRunEnd : public AssetTest {};

TEST_F(AssetRunEnd, BundlesAndTheirAssetsAreUnloaded) {
  { Runtime earlier; }  // what earlier tests of this process left ends with a run of its own
  const std::size_t assetsBefore = Asset::LiveCount();
  engine::Ref<AssetBundle> bundle;
  engine::Ref<Asset> asset;
  {
    Runtime rt;
    AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"a.txt", Text("a")}, {"b.txt", Text("b")}}), "ab");
    ASSERT_NE(b, nullptr);
    bundle = b;
    asset = b->LoadAsset("a");
    ASSERT_TRUE(asset);
    EXPECT_EQ(AssetBundle::AllLoaded().size(), 1u);
  }
  EXPECT_TRUE(AssetBundle::AllLoaded().empty());
  EXPECT_FALSE(bundle);
  EXPECT_FALSE(asset);
  EXPECT_EQ(Asset::LiveCount(), assetsBefore);
}

TEST_F(AssetRunEnd, WorkStillQueuedIsDroppedNotCarriedIntoTheNextRun) {
  std::shared_ptr<engine::AssetBundleCreateRequest> waiting;
  {
    Runtime rt;
    waiting = AssetBundle::LoadFromMemoryAsync(Zip({{"a.txt", Text("a")}}), "late");
    EXPECT_EQ(engine::AsyncWork::Pending(), 1u);
  }
  EXPECT_EQ(engine::AsyncWork::Pending(), 0u);
  Runtime next;
  next.RunFrames(2);
  EXPECT_FALSE(waiting->IsDone());
  EXPECT_TRUE(AssetBundle::AllLoaded().empty());
  // The next run queues and drains its own work on its own hook.
  auto own = AssetBundle::LoadFromMemoryAsync(Zip({{"b.txt", Text("b")}}), "own");
  next.RunFrames(1);
  EXPECT_TRUE(own->IsDone());
  EXPECT_TRUE(own->Ok());
}

}  // namespace
}  // namespace assettest
