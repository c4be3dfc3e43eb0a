// Asynchronous bundle opening and asset loading on the frame loop.
#include "AssetFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"

namespace assettest {
namespace {

using engine::Asset;
using engine::AssetBundle;
using engine::Runtime;

class AsyncTest : public AssetTest {};

TEST_F(AsyncTest, BundleOpensOnALaterFrame) {
  Runtime rt;
  auto req = AssetBundle::LoadFromMemoryAsync(Zip({{"a.txt", Text("a")}}), "a");
  // No frame has run yet, so the request must still be pending, with no bundle to hand out.
  EXPECT_FALSE(req->IsDone());
  EXPECT_EQ(req->Progress(), 0);
  EXPECT_EQ(req->Bundle(), nullptr);
  bool called = false;
  req->OnCompleted([&](engine::AsyncOperation& op) { called = op.Ok(); });
  rt.RunFrames(1);
  EXPECT_TRUE(req->IsDone());
  EXPECT_TRUE(req->Ok());
  EXPECT_EQ(req->Progress(), 1);
  EXPECT_TRUE(called);
  ASSERT_NE(req->Bundle(), nullptr);
  EXPECT_NE(req->Bundle()->LoadAsset("a"), nullptr);
}

TEST_F(AsyncTest, RequestStartedDuringAFrameFinishesOnTheNext) {
  Runtime rt;
  std::shared_ptr<engine::AssetBundleCreateRequest> req;
  std::uint64_t startFrame = 0, doneFrame = 0;
  // The open starts from inside a frame, and both frame numbers are read in callbacks, so the test
  // measures the distance between them and not an absolute count.
  rt.CallNextFrame([&] {
    startFrame = rt.FrameCount();
    req = AssetBundle::LoadFromMemoryAsync(Zip({{"a.txt", Text("a")}}));
    req->OnCompleted([&](engine::AsyncOperation&) { doneFrame = rt.FrameCount(); });
  });
  rt.RunFrames(3);
  ASSERT_TRUE(req && req->IsDone());
  EXPECT_EQ(doneFrame, startFrame + 1);
}

TEST_F(AsyncTest, HigherPriorityFinishesFirst) {
  Runtime rt;
  std::vector<std::string> order;
  auto low = AssetBundle::LoadFromMemoryAsync(Zip({{"a.txt", Text("a")}}), "low", 1);
  auto high = AssetBundle::LoadFromMemoryAsync(Zip({{"b.txt", Text("b")}}), "high", 5);
  auto alsoLow = AssetBundle::LoadFromMemoryAsync(Zip({{"c.txt", Text("c")}}), "alsoLow", 1);
  // Each callback copies the pointer r, not the request; it points at the locals above, which live
  // until the test ends.
  for (auto* r : {&low, &high, &alsoLow})
    (*r)->OnCompleted([&order, r](engine::AsyncOperation&) { order.push_back((*r)->Bundle()->Name()); });
  rt.RunFrames(1);
  // All three finish in the one frame: 5 goes before 1, and the two requests of priority 1 keep
  // the order they were started in.
  EXPECT_EQ(order, (std::vector<std::string>{"high", "low", "alsoLow"}));
}

TEST_F(AsyncTest, WithoutFrameLoopTheOpenFinishesInsideTheCall) {
  // The call finishes at once only when no runtime is alive, so that is checked first.
  ASSERT_EQ(Runtime::Current(), nullptr);
  auto req = AssetBundle::LoadFromMemoryAsync(Zip({{"a.txt", Text("a")}}));
  EXPECT_TRUE(req->IsDone());
  EXPECT_NE(req->Bundle(), nullptr);
}

TEST_F(AsyncTest, GarbageBundleCompletesNotOkAndLogs) {
  Runtime rt;
  // A broken archive still yields a request that completes; the failure shows in Ok, a null bundle
  // and exactly one logged error.
  auto req = AssetBundle::LoadFromMemoryAsync(Text("this is not a zip archive at all, not even close"), "junk");
  rt.RunFrames(1);
  EXPECT_TRUE(req->IsDone());
  EXPECT_FALSE(req->Ok());
  EXPECT_EQ(req->Bundle(), nullptr);
  EXPECT_EQ(Errors(), 1);
}

TEST_F(AsyncTest, AssetLoadsOnALaterFrame) {
  Runtime rt;
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"p.png", Png(4, 2), false}}));
  auto req = b->LoadAssetAsync("p");
  EXPECT_FALSE(req->IsDone());
  EXPECT_EQ(req->GetAsset(), nullptr);
  rt.RunFrames(1);
  ASSERT_TRUE(req->IsDone());
  EXPECT_TRUE(req->Ok());
  ASSERT_NE(req->GetAsset(), nullptr);
  EXPECT_EQ(req->GetAsset(), b->LoadAsset("p"));
  // One picture asset serves as both texture and sprite, so asking for a Sprite gives the same
  // object as the untyped request.
  auto typed = b->LoadAssetAsync("p", std::type_index(typeid(engine::Sprite)));
  rt.RunFrames(1);
  EXPECT_EQ(typed->GetAsset(), req->GetAsset());
}

TEST_F(AsyncTest, MissingAssetOrUnloadedBundleCompletesNotOk) {
  Runtime rt;
  AssetBundle* b = AssetBundle::LoadFromMemory(Zip({{"p.txt", Text("p")}}));
  auto missing = b->LoadAssetAsync("nothing");
  // This entry exists when it is asked for, but the bundle is unloaded before a frame runs, so the
  // request has to fail.
  auto orphaned = b->LoadAssetAsync("p");
  b->Unload(true);
  rt.RunFrames(1);
  EXPECT_TRUE(missing->IsDone());
  EXPECT_FALSE(missing->Ok());
  EXPECT_TRUE(orphaned->IsDone());
  EXPECT_FALSE(orphaned->Ok());
  EXPECT_EQ(orphaned->GetAsset(), nullptr);
  EXPECT_EQ(Errors(), 2);
}

TEST_F(AsyncTest, RoutineAwaitsABundleThenItsAsset) {
  Runtime rt;
  struct Host : engine::Component {};
  engine::GameObject* go = engine::GameObject::Create("loader");
  Host* host = go->AddComponent<Host>();
  Asset* loaded = nullptr;
  // The lambda captures nothing and takes its target as a parameter, because a coroutine keeps its
  // parameters in its frame while captures would stay in the lambda object. The reference still
  // needs loaded to outlive the routine.
  auto routine = [](Asset*& out) -> engine::Routine {
    auto open = AssetBundle::LoadFromMemoryAsync(Zip({{"p.png", Png(2, 2), false}}));
    co_await open;
    auto load = open->Bundle()->LoadAssetAsync("p");
    co_await load;
    out = load->GetAsset();
  };
  host->StartRoutine(routine(loaded));
  // Two waits, each ending on a later frame, fit in four frames.
  rt.RunFrames(4);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Name(), "p");
}

}  // namespace
}  // namespace assettest
