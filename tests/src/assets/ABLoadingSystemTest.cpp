// The bundles a story loads before it plays, one after another, then the
// story process; and the story preload queue run without a bar.
#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ResourceFixture.h"
#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/preload/ABLoadingSystem.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/assets/preload/PreLoadInfoBase.h"
#include "src/assets/preload/ScriptAssetBundleLoadingSystem.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/GameRegistry.h"
#include "src/core/ProcessManager.h"

namespace restest {
namespace {

using avg::ABLoadingInfo;
using avg::ABLoadingSystem;
using avg::AssetBundleLoader;
using avg::BundleResourceFunc;
using avg::ENUM_RESTYPE;

// A process that counts its entries.
class CountingProcess : public avg::IProcess {
 public:
  // Kept as an int because ProcessType() answers with an int; each enum value the fixture passes
  // gives its process its own key in the manager.
  explicit CountingProcess(avg::ENUM_PROCESSTYPE type) : type(static_cast<int>(type)) {}
  void OnEnter(std::any userData) override {
    ++enters;
    data = std::move(userData);
  }
  // The exchange leaves data empty, so the user data is handed out once and a second dispose
  // returns an empty any.
  std::any OnDispose() override { return std::exchange(data, {}); }
  void OnUpdate(float, float) override {}
  bool IsAutoDestroy() const override { return false; }
  int ProcessType() const override { return type; }
  const std::any& UserData() const override { return data; }
  int type;
  int enters = 0;
  std::any data;
};

// Registers two counting processes, so a story start can be read as drama.enters going up by one.
// The system under test is a member, which gives each test a new one with empty lists.
class ABLoadingSystemTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    avg::GameFrameEntry::OnDispose();
    avg::IProcessManager* processes = avg::GameFrameEntry::GetModule<avg::ProcessManager>();
    // The manager is given the addresses of fixture members, so it must not outlive them; TearDown
    // disposes the modules for that reason.
    processes->AddProcess(&transfer);
    processes->AddProcess(&drama);
    processes->Run();
  }
  void TearDown() override {
    // gtest calls TearDown before it destroys the fixture's members, so the process manager goes
    // while transfer and drama still exist. The bundle records are reset next, ahead of the base
    // fixture's own teardown.
    avg::GameFrameEntry::OnDispose();
    BundleResourceFunc::Reset();
    ResourceTest::TearDown();
  }
  // The loader the facade hands out for a bundle already loaded and complete.
  AssetBundleLoader* LoadedBundle(ENUM_RESTYPE type, const std::string& name) {
    // The reference taken here passes to the caller, who has to release it in addition to any
    // reference the loading system takes on the same bundle.
    AssetBundleLoader* loader = BundleResourceFunc::LoadAssetBundle(type, name, nullptr);
    EXPECT_NE(loader, nullptr) << name;
    // EXPECT_NE records the failure but carries on, and the ASSERT macros can't be used in a
    // function that returns a value, so the null case needs its own return before the dereference
    // below.
    if (!loader) return nullptr;
    EXPECT_TRUE(RunUntil([&] { return loader->IsCompleted(); })) << name;
    return loader;
  }
  static std::vector<std::string> Urls(const ABLoadingSystem& system) {
    std::vector<std::string> urls;
    for (const auto& ref : system.GetABLoaderList()) urls.push_back(ref ? ref->Url() : "<none>");
    return urls;
  }

  CountingProcess transfer{avg::ENUM_PROCESSTYPE::Transfer};
  CountingProcess drama{avg::ENUM_PROCESSTYPE::DramaWorld};
  ABLoadingSystem system;
};

TEST_F(ABLoadingSystemTest, AnEntryIsListedOncePerTypeAndExactPath) {
  system.AddLoadingInfo("uimain", ENUM_RESTYPE::ui);
  system.AddLoadingInfo("uimain", ENUM_RESTYPE::ui);
  system.AddLoadingInfo("uimain", ENUM_RESTYPE::atlas);  // another type: another bundle
  system.AddLoadingInfo("UIMain", ENUM_RESTYPE::ui);     // paths compare case and all
  const std::vector<ABLoadingInfo>& list = system.LoadingList();
  // Four calls leave three entries: only the exact repeat of type and path is dropped, and the
  // others keep the order in which they were added.
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].ABType, ENUM_RESTYPE::ui);
  EXPECT_EQ(list[0].Path, "uimain");
  EXPECT_EQ(list[1].ABType, ENUM_RESTYPE::atlas);
  EXPECT_EQ(list[2].Path, "UIMain");
}

TEST_F(ABLoadingSystemTest, WithoutEntriesTheStoryStartsAtOnceAndTheTickDoesNothing) {
  system.UpdateLoading();
  EXPECT_EQ(drama.enters, 0) << "no run, no change";
  system.OpenLoading();
  system.StartLoading();
  // With an empty list StartLoading changes the process itself, so the story is entered before any
  // tick and the run is already closed when IsStart() is read.
  EXPECT_EQ(drama.enters, 1);
  EXPECT_FALSE(system.IsStart());
  system.UpdateLoading();
  EXPECT_EQ(drama.enters, 1);
}

TEST_F(ABLoadingSystemTest, BundlesAlreadyLoadedCompleteOnePerTickAndTheThirdTickStartsTheStory) {
  const std::pair<ENUM_RESTYPE, std::string> bundles[] = {
      {ENUM_RESTYPE::atlas, "common"}, {ENUM_RESTYPE::effect, "spark"}, {ENUM_RESTYPE::bytefile, "roledata"}};
  std::vector<AssetBundleLoader*> held;
  for (const auto& [type, name] : bundles) {
    // Holding a reference from before the run means each request below finds a bundle that is
    // complete, which takes disk time out of the tick count.
    held.push_back(LoadedBundle(type, name));
    system.AddLoadingInfo(name, type);
  }
  system.OpenLoading();
  system.StartLoading();
  EXPECT_EQ(drama.enters, 0);
  for (int tick = 1; tick <= 3; ++tick) {
    SCOPED_TRACE(tick);
    system.UpdateLoading();
    // Index counts the entries completed so far. Tick 1 requests the first bundle, finds it
    // complete and moves to 1; tick 3 moves to 3, the length of the list, and enters the drama in
    // that same tick.
    EXPECT_EQ(system.Index(), tick);
    EXPECT_EQ(system.GetABLoaderList().size(), static_cast<std::size_t>(tick)) << "one bundle requested per tick";
    EXPECT_EQ(drama.enters, tick == 3 ? 1 : 0);
  }
  EXPECT_FALSE(system.IsStart());
  EXPECT_EQ(avg::GameFrameEntry::FindModule<avg::IProcessManager>()->CurrentProcess(), &drama);
  system.UpdateLoading();
  EXPECT_EQ(drama.enters, 1) << "the run is over";

  system.UnloadLoader();
  // Each bundle had two references, one from LoadedBundle and one from the run. This loop returns
  // the first kind; UnloadLoader returned the run's reference for the effect only.
  for (AssetBundleLoader* loader : held) loader->Release();
  // atlas/common and bytefile/roledata are resident: the run's references
  // stay until given back here.
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::atlas, "common");
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::bytefile, "roledata");
}

TEST_F(ABLoadingSystemTest, TheNextBundleIsRequestedOnlyAfterThePreviousCompleted) {
  system.AddLoadingInfo("uimain", ENUM_RESTYPE::ui);
  system.AddLoadingInfo("spark", ENUM_RESTYPE::effect);
  system.OpenLoading();
  system.StartLoading();
  int ticks = 0;
  // Records the longest loader list seen while the first entry is unfinished. A final value of 1
  // proves that the second bundle was not requested early.
  std::size_t mostRequestedWhileFirstLoads = 0;
  // The limit turns a load that never ends into a failed assertion below instead of an endless
  // loop.
  while (drama.enters == 0 && ticks < 300) {
    system.UpdateLoading();
    ++ticks;
    if (system.Index() == 0)
      mostRequestedWhileFirstLoads = std::max(mostRequestedWhileFirstLoads, system.GetABLoaderList().size());
    rt->RunFrames(1);
  }
  ASSERT_EQ(drama.enters, 1);
  EXPECT_EQ(mostRequestedWhileFirstLoads, 1u);
  // Bundles that are already complete need one tick each, which would be 2 here, so a larger
  // number shows that the run waited for the loads.
  EXPECT_GT(ticks, 2) << "a bundle loading from disk takes frames";
  // The double dot comes from joining the name, a "." and an extension that itself begins with a
  // dot: "ui/uimain" + "." + ".bytes".
  EXPECT_EQ(Urls(system), (std::vector<std::string>{"ui/uimain..bytes", "effect/spark..bytes"}));
  system.UnloadLoader();
  // The title bundle is resident and stays; give it back here.
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::ui, "uimain");
}

TEST_F(ABLoadingSystemTest, AnEntryNoLoaderServesHoldsTheRunWhereItIs) {
  system.AddLoadingInfo("somewhere", ENUM_RESTYPE::scene);
  // A loadable bundle stands behind the scene entry to show that the run does not skip ahead:
  // Index stays 0 and this one is never requested.
  system.AddLoadingInfo("spark", ENUM_RESTYPE::effect);
  system.OpenLoading();
  system.StartLoading();
  for (int i = 0; i < 5; ++i) {
    system.UpdateLoading();
    rt->RunFrames(1);
  }
  EXPECT_EQ(system.Index(), 0);
  EXPECT_TRUE(system.IsStart());
  EXPECT_EQ(drama.enters, 0);
  EXPECT_EQ(system.GetABLoaderList().size(), 1u) << "the scene entry is requested once, not every frame";
  system.UnloadLoader();
}

TEST_F(ABLoadingSystemTest, UnloadKeepsTheResidentBundlesGivesBackTheOthersAndEmptiesTheLists) {
  // "atlas/common" and "ui/uimain" are resident; the effect is the story's own.
  const std::pair<ENUM_RESTYPE, std::string> bundles[] = {
      {ENUM_RESTYPE::atlas, "common"}, {ENUM_RESTYPE::ui, "uimain"}, {ENUM_RESTYPE::effect, "spark"}};
  for (const auto& [type, name] : bundles) system.AddLoadingInfo(name, type);
  int voiceDrops = 0;
  system.UnloadScriptVoice = [&] { ++voiceDrops; };
  system.OpenLoading();
  system.StartLoading();
  // The condition has a side effect: each time it is evaluated it ticks the system once, so the
  // frames that load the bundles and the ticks that check them advance together.
  ASSERT_TRUE(RunUntil([&] {
    system.UpdateLoading();
    return drama.enters == 1;
  }));
  // UnloadLoader empties the list, so the raw pointers are taken first. They stay usable while the
  // loaders are pooled; the effect's pointer must not be read after the Collect() below.
  std::vector<AssetBundleLoader*> loaders;
  for (const auto& ref : system.GetABLoaderList()) loaders.push_back(ref.Get());
  ASSERT_EQ(loaders.size(), 3u);
  std::vector<int> before;
  // The counts are compared with their values before the unload, not with fixed numbers, because
  // atlas/common is also a dependency of ui/uimain and may carry references besides the run's own.
  for (AssetBundleLoader* loader : loaders) before.push_back(loader->RefCount());

  system.UnloadLoader();
  EXPECT_EQ(voiceDrops, 1);
  EXPECT_TRUE(system.GetABLoaderList().empty());
  EXPECT_TRUE(system.LoadingList().empty());
  EXPECT_EQ(loaders[0]->RefCount(), before[0]) << "atlas/common is resident";
  EXPECT_EQ(loaders[1]->RefCount(), before[1]) << "ui/uimain is resident";
  EXPECT_EQ(loaders[2]->RefCount(), before[2] - 1) << "the story's own bundle is given back";
  // A loader whose count has reached zero stays pooled until a collection, so without this call
  // the effect bundle could still be loaded at the next check.
  avg::KResourceModule::Collect();
  EXPECT_FALSE(BundleLoaded("effect/spark..bytes"));

  // A second unload has nothing left to give back.
  system.UnloadLoader();
  // The voice hook runs on each unload, even when the lists are already empty.
  EXPECT_EQ(voiceDrops, 2);
  EXPECT_EQ(loaders[0]->RefCount(), before[0]);
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::ui, "uimain");
  BundleResourceFunc::ReleaseABLoader(ENUM_RESTYPE::atlas, "common");
}

// A step that completes as soon as it starts.
class Step : public avg::PreLoadInfoBase {
 public:
  void Do() override { state = avg::ENUM_PRELOAD_STATE::Complete; }
};

TEST_F(ABLoadingSystemTest, TheStoryQueueRunsWithoutABarAndReportsItsEndOnce) {
  avg::GamePreloadSystem queue;
  // The loading system is never handed the queue, so this registration is the only link between
  // the two and has to come before the first start.
  avg::GameRegistry::Register(&queue);
  avg::ScriptAssetBundleLoadingSystem loading;
  int closed = 0;

  // An empty queue reports at once; a second close without a new start reports nothing.
  loading.StartAssetBundleLoading([&] { ++closed; });
  EXPECT_EQ(closed, 1);
  loading.OnCloseLoadingView();
  EXPECT_EQ(closed, 1);

  queue.AddPreLoadInfo(std::make_unique<Step>());
  queue.AddPreLoadInfo(std::make_unique<Step>());
  loading.StartAssetBundleLoading([&] { ++closed; });
  // With steps waiting, the start returns without reporting; the report comes from the
  // UpdatePreload() calls that work off the queue.
  EXPECT_EQ(closed, 1);
  // Stops at the first report, and after 20 updates at the latest, so a queue that never drains
  // fails the check below instead of hanging.
  for (int i = 0; i < 20 && closed == 1; ++i) queue.UpdatePreload();
  EXPECT_EQ(closed, 2);
  EXPECT_TRUE(queue.PreloadList().empty());
  loading.OnCloseLoadingView();
  EXPECT_EQ(closed, 2);
  // The queue is a local variable, so its address is taken out of the registry before it goes out
  // of scope. The type is spelled out because nullptr gives the template nothing to deduce it
  // from.
  avg::GameRegistry::Register<avg::GamePreloadSystem>(nullptr);
}

}  // namespace
}  // namespace restest
