// The shared life of every loader: one per kind and key, counted by
// reference, answered at once once finished, revived when asked for again
// and disposed by the periodic or the immediate collection.
#include <stdexcept>

#include "ResourceFixture.h"

namespace restest {
namespace {

using avg::AbstractResourceLoader;
using avg::ResourceObject;

// A loader kind finished by hand.
class ProbeLoader : public AbstractResourceLoader {
 public:
  // The empty-key case further down expects this name inside the logged text, so changing it means
  // changing that expectation too.
  static constexpr std::string_view kKindName = "ProbeLoader";
  // Both counters are statics of ProbeLoader, and OtherProbeLoader inherits them without its own
  // copy. One key loaded under both kinds therefore counts two inits.
  static inline int inits = 0;
  static inline int disposals = 0;
  // Holds the key whose disposal throws. While it is empty no disposal throws, so a loader with
  // the empty key cannot be picked this way.
  static inline std::string throwOnDispose;

  static ProbeLoader* Load(std::string_view key, avg::LoaderDelgate callback = nullptr, bool forceNew = false) {
    return AutoNew<ProbeLoader>(key, std::move(callback), forceNew);
  }
  void Finish(ResourceObject result) { OnFinish(std::move(result)); }

 protected:
  // Lets the base class reach the protected Init through the concrete type. Friendship is not
  // inherited, which is why OtherProbeLoader declares it again.
  friend class AbstractResourceLoader;
  void Init(std::string_view url) {
    AbstractResourceLoader::Init(url);
    ++inits;
  }
  void DoDispose() override {
    // Counted before the possible throw, so a disposal that fails still shows up in the total.
    ++disposals;
    if (!throwOnDispose.empty() && Url() == throwOnDispose) throw std::runtime_error("disposal failed");
  }
};

class OtherProbeLoader : public ProbeLoader {
 public:
  static constexpr std::string_view kKindName = "OtherProbeLoader";
  // Hides the inherited three-argument Load. Without it, OtherProbeLoader::Load would run
  // AutoNew<ProbeLoader> and hand back a loader of the wrong kind.
  static OtherProbeLoader* Load(std::string_view key) { return AutoNew<OtherProbeLoader>(key); }

 protected:
  friend class AbstractResourceLoader;
};

// Three bytes of value 7. The content is irrelevant; it only has to be a result that is not null,
// because a null one finishes the loader as an error.
ResourceObject SomeBytes() { return ResourceObject::Bytes(std::make_shared<const std::vector<std::uint8_t>>(3, 7)); }

class LoaderPoolTest : public ResourceTest {
 protected:
  void SetUp() override {
    ResourceTest::SetUp();
    // The counters are static and outlive each test, so they have to start from zero here for the
    // exact counts below to hold.
    ProbeLoader::inits = ProbeLoader::disposals = 0;
    ProbeLoader::throwOnDispose.clear();
  }
  void TearDown() override {
    // Collects before counting, because a released loader stays in the pool until a collection.
    // The base TearDown destroys the runtime and does not check these two kinds, so the counts are
    // read before it runs. A test that keeps a reference to a pooled loader fails here.
    avg::KResourceModule::Collect();
    EXPECT_EQ(AbstractResourceLoader::GetCount<ProbeLoader>(), 0);
    EXPECT_EQ(AbstractResourceLoader::GetCount<OtherProbeLoader>(), 0);
    ResourceTest::TearDown();
  }
};

TEST_F(LoaderPoolTest, OneLoaderPerKindAndKeyCountedByReference) {
  ProbeLoader* a = ProbeLoader::Load("k");
  ProbeLoader* b = ProbeLoader::Load("k");
  OtherProbeLoader* other = OtherProbeLoader::Load("k");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->RefCount(), 2);
  EXPECT_NE(static_cast<AbstractResourceLoader*>(other), static_cast<AbstractResourceLoader*>(a));
  EXPECT_EQ(ProbeLoader::inits, 2);  // one per kind
  EXPECT_EQ(AbstractResourceLoader::GetCount<ProbeLoader>(), 1);
  EXPECT_EQ(AbstractResourceLoader::GetCount<OtherProbeLoader>(), 1);

  a->Release();
  EXPECT_EQ(a->RefCount(), 1);
  EXPECT_FALSE(a->IsReadyDisposed());
  b->Release();
  other->Release();
  EXPECT_TRUE(a->IsReadyDisposed());
  // Three releases leave two waiting loaders, since a and b are the same one. They stay until the
  // collection in TearDown.
  EXPECT_EQ(AbstractResourceLoader::UnUsesLoadersCount(), 2u);
}

// A forced request gets a loader of its own: it neither adds to the pooled loader's references nor
// to the kind's count, and later plain requests don't find it.
TEST_F(LoaderPoolTest, ForcedLoadersStayOutOfThePool) {
  ProbeLoader* pooled = ProbeLoader::Load("k");
  ProbeLoader* forced1 = ProbeLoader::Load("k", nullptr, true);
  ProbeLoader* forced2 = ProbeLoader::Load("k", nullptr, true);
  EXPECT_NE(forced1, pooled);
  EXPECT_NE(forced1, forced2);
  EXPECT_TRUE(forced1->IsForceNew());
  EXPECT_EQ(pooled->RefCount(), 1);
  EXPECT_EQ(AbstractResourceLoader::GetCount<ProbeLoader>(), 1);
  // This request also takes a reference, bringing the pooled loader to two, hence the two releases
  // that follow.
  EXPECT_EQ(ProbeLoader::Load("k"), pooled);
  pooled->Release();
  pooled->Release();
  forced1->Release(true);
  forced2->Release(true);
  // The pool never held the forced loaders, so disposing them must not log a failed removal.
  EXPECT_EQ(log->Count("No Url"), 0);
  // The pooled loader was released without the flag and no Collect was called, so this expects the
  // forced releases to have swept out the waiting loader as well.
  EXPECT_EQ(AbstractResourceLoader::GetCount<ProbeLoader>(), 0);
}

TEST_F(LoaderPoolTest, ReleasedKeyRequestedBeforeCollectionIsRevived) {
  ProbeLoader* loader = ProbeLoader::Load("k");
  loader->Finish(SomeBytes());
  loader->Release();
  // The count is zero, but the loader and its result are still in the pool. The revival below
  // depends on no collection running in between.
  ASSERT_TRUE(loader->IsReadyDisposed());

  Answer answer;
  ProbeLoader* again = ProbeLoader::Load("k", answer.Callback());
  EXPECT_EQ(again, loader);
  // One, not two: the revived loader counts from zero again, and inits staying at 1 shows that
  // nothing was loaded a second time.
  EXPECT_EQ(again->RefCount(), 1);
  EXPECT_FALSE(again->IsReadyDisposed());
  EXPECT_EQ(ProbeLoader::inits, 1);
  EXPECT_EQ(answer.calls, 1);  // at once: it had finished
  EXPECT_TRUE(answer.ok);
  EXPECT_NE(answer.result.Bytes(), nullptr);
  // Revival also has to take the loader off the waiting list, or the next collection would dispose
  // it while it is in use.
  EXPECT_EQ(AbstractResourceLoader::UnUsesLoadersCount(), 0u);
  again->Release(true);
  // Release(true) disposes within the call, without waiting for a collection.
  EXPECT_EQ(ProbeLoader::disposals, 1);
}

TEST_F(LoaderPoolTest, CallbacksWaitForTheEndInRegistrationOrder) {
  std::vector<int> order;
  // The number stands for the callback's place and its sign for ok, so {1, 2, 4} checks both order
  // and success in one comparison.
  ProbeLoader* loader = ProbeLoader::Load("k", [&](bool ok, const ResourceObject&) { order.push_back(ok ? 1 : -1); });
  ProbeLoader::Load("k", [&](bool ok, const ResourceObject&) { order.push_back(ok ? 2 : -2); });
  ProbeLoader::Load("k", [&](bool, const ResourceObject&) { throw std::runtime_error("callback failed"); });
  ProbeLoader::Load("k", [&](bool ok, const ResourceObject&) { order.push_back(ok ? 4 : -4); });
  EXPECT_TRUE(order.empty());
  loader->Finish(SomeBytes());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 4}));  // a throwing callback ends only itself
  EXPECT_TRUE(loader->IsSuccess());
  EXPECT_FLOAT_EQ(loader->Progress(), 1);
  // Four Load calls returned this one loader, so it holds four references.
  for (int i = 0; i < 4; ++i) loader->Release();
}

TEST_F(LoaderPoolTest, FinishedWithoutResultAnswersNotOkAndWarns) {
  ProbeLoader* loader = ProbeLoader::Load("k");
  loader->Finish(nullptr);
  EXPECT_TRUE(loader->IsError());
  Answer answer;
  // This callback is registered after the end and is still called at once, with the same failed
  // outcome.
  ProbeLoader::Load("k", answer.Callback());
  EXPECT_EQ(answer.calls, 1);
  EXPECT_FALSE(answer.ok);
  EXPECT_TRUE(answer.result.IsNull());
  // Finishing and the late answer together log the warning once.
  EXPECT_EQ(log->Count("Null ResultAsset k"), 1);
  loader->Release();
  loader->Release();
}

TEST_F(LoaderPoolTest, ReleasedWhileLoadingReportsNotOk) {
  Answer answer;
  ProbeLoader* loader = ProbeLoader::Load("k", answer.Callback());
  // Drops the only reference. No frame or collection runs before Finish, so the loader is still
  // alive and the pointer stays valid for the checks below.
  loader->Release();
  loader->Finish(SomeBytes());
  EXPECT_EQ(answer.calls, 1);
  EXPECT_FALSE(answer.ok);
  EXPECT_TRUE(answer.result.IsNull());
  EXPECT_TRUE(loader->IsError());
  EXPECT_FALSE(loader->IsSuccess());
}

TEST_F(LoaderPoolTest, RequestAfterAnAbortedFinishGetsAFreshLoader) {
  ProbeLoader* aborted = ProbeLoader::Load("k");
  aborted->Release();
  aborted->Finish(SomeBytes());  // nobody held it: the result went to nobody

  Answer answer;
  ProbeLoader* fresh = ProbeLoader::Load("k", answer.Callback());
  // Unlike a loader that finished while held, one that finished at count zero has no result left
  // to give. It can't be revived, so the same key must lead to a new load.
  EXPECT_NE(fresh, aborted);
  EXPECT_EQ(ProbeLoader::inits, 2);
  EXPECT_EQ(ProbeLoader::disposals, 1);  // the aborted one freed what it had
  EXPECT_EQ(answer.calls, 0);            // waits for the new load
  EXPECT_EQ(fresh->RefCount(), 1);
  EXPECT_EQ(AbstractResourceLoader::UnUsesLoadersCount(), 0u);
  fresh->Finish(SomeBytes());
  EXPECT_EQ(answer.calls, 1);
  EXPECT_TRUE(answer.ok);
  fresh->Release();
}

TEST_F(LoaderPoolTest, LoaderDisposedBeforeItFinishesFreesItsResultWhenItDoes) {
  ProbeLoader* loader = ProbeLoader::Load("k");
  // Owns the loader beyond its removal from the pool. Without it the raw pointer could dangle when
  // Finish is called after the forced release.
  auto keep = std::static_pointer_cast<ProbeLoader>(loader->shared_from_this());
  loader->Release(true);
  EXPECT_EQ(AbstractResourceLoader::GetCount<ProbeLoader>(), 0);
  EXPECT_EQ(ProbeLoader::disposals, 0);  // nothing loaded yet
  loader->Finish(SomeBytes());
  // The disposal skipped at release is made up for when the late result arrives, so that result is
  // not kept.
  EXPECT_EQ(ProbeLoader::disposals, 1);
}

TEST_F(LoaderPoolTest, PeriodicCollectionDisposesWithinTheInterval) {
  rt->RunFrames(1);  // the first check collects at once; the interval starts here
  ProbeLoader* loader = ProbeLoader::Load("k");
  loader->Finish(SomeBytes());
  loader->Release();
  const double releasedAt = rt->Time();
  ASSERT_TRUE(RunUntil([] { return AbstractResourceLoader::GetCount<ProbeLoader>() == 0; }, 1000));
  EXPECT_EQ(ProbeLoader::disposals, 1);
  // Collection is only checked on frames, so it may come up to one step after the interval has
  // passed.
  EXPECT_LE(rt->Time() - releasedAt, AbstractResourceLoader::GcIntervalTime() + rt->FixedStep());
  EXPECT_GT(rt->Time() - releasedAt, rt->FixedStep());  // not the frame after: the interval had just begun
}

TEST_F(LoaderPoolTest, ImmediateCollectionFollowsReleaseChains) {
  // Disposing the first releases the second, whose disposal releases the third.
  ProbeLoader* a = ProbeLoader::Load("a");
  ProbeLoader* b = ProbeLoader::Load("b");
  ProbeLoader* c = ProbeLoader::Load("c");
  // Only a starts at zero; b and c each keep the reference from their Load. A single Collect must
  // therefore go on with loaders that become free while it runs: a frees b, then b frees c.
  a->DisposeEvent = [b] { b->Release(); };
  b->DisposeEvent = [c] { c->Release(); };
  a->Release();
  avg::KResourceModule::Collect();
  EXPECT_EQ(AbstractResourceLoader::GetCount<ProbeLoader>(), 0);
  EXPECT_EQ(AbstractResourceLoader::UnUsesLoadersCount(), 0u);
}

TEST_F(LoaderPoolTest, FailedDisposalDoesNotStopTheCollection) {
  for (const char* key : {"a", "b", "c"}) {
    ProbeLoader* l = ProbeLoader::Load(key);
    l->Finish(SomeBytes());
    l->Release();
  }
  // Picks the middle of three keys, so there is a loader left to dispose whichever end the
  // collection starts from.
  ProbeLoader::throwOnDispose = "b";
  avg::KResourceModule::Collect();
  EXPECT_EQ(ProbeLoader::disposals, 3);
  // The exception is caught and logged inside the collection. It neither reaches the caller nor
  // leaves the failing loader on the waiting list.
  EXPECT_EQ(log->Count("disposal failed"), 1);
  EXPECT_EQ(AbstractResourceLoader::UnUsesLoadersCount(), 0u);
}

TEST_F(LoaderPoolTest, WrongCountsAndKeysAreLogged) {
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"empty key", [] { ProbeLoader::Load("")->Release(); }, "[ProbeLoader:AutoNew]url为空"},
      {"release below zero",
       [] {
         ProbeLoader* l = ProbeLoader::Load("k");
         l->Release();
         l->Release();
         EXPECT_EQ(l->RefCount(), 0);  // corrected in a debug build
       },
       "Too many dipose! k"},
      {"force dispose of a shared loader",
       [] {
         // Two loads make two references and neither is released. ForceDispose logs the misuse but
         // still lets the loader go, as the zero count after the case shows.
         ProbeLoader* l = ProbeLoader::Load("k");
         ProbeLoader::Load("k");
         l->ForceDispose();
       },
       "[ForceDisose]Use force dispose"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A capture per case, so a message from an earlier case cannot satisfy a later one.
    LogCapture capture;
    c.run();
    EXPECT_GE(capture.Count(c.logged), 1);
    avg::KResourceModule::Collect();
    EXPECT_EQ(AbstractResourceLoader::GetCount<ProbeLoader>(), 0);
  }
}

TEST_F(LoaderPoolTest, EmptyKeyIsStillPooled) {
  ProbeLoader* a = ProbeLoader::Load("");
  // The empty key is logged as an error but not refused: a second request shares the same loader.
  // Find takes no reference, so the two Load calls need just two releases.
  EXPECT_EQ(ProbeLoader::Load(""), a);
  EXPECT_EQ(AbstractResourceLoader::Find<ProbeLoader>(""), a);
  a->Release();
  a->Release();
}

TEST_F(LoaderPoolTest, QuitApplicationStopsForcedDisposal) {
  ProbeLoader* l = ProbeLoader::Load("k");
  l->OnApplicationQuit();
  l->ForceDispose();
  // After the quit notice ForceDispose leaves the loader in the pool. The ordinary path still
  // works: the release below lets TearDown's collection remove it.
  EXPECT_EQ(AbstractResourceLoader::GetCount<ProbeLoader>(), 1);
  l->Release();
}

}  // namespace
}  // namespace restest
