/*
 * Pins down how the static module list orders its modules, reuses one instance per type and walks
 * them each frame, also when modules are added, removed or fail during the walk. Every Probe
 * instantiation is a module type of its own that writes its updates and disposals to a shared
 * trace, and most tests compare that trace with the order they expect. A probe's onUpdate callback
 * lets a test change the list from inside the walk. List and trace both outlive a test, so the
 * fixture resets them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/core/GameFrameEntry.h"

namespace avg {
namespace {

// Modules that note their updates and disposals in one shared trace.
std::vector<std::string>& Trace() {
  static std::vector<std::string> trace;
  return trace;
}

// P sets the priority and Tag only keeps types apart: Probe<0, 1> and Probe<0, 2> are two modules
// of equal priority, named 0/1 and 0/2 in the trace.
template <int P, int Tag>
class Probe : public GameModule {
 public:
  int Priority() const override { return P; }
  void Update(float delayTime, float realDelayTime) override {
    // Noted before the callback runs, so the update is on record even when the callback throws or
    // removes this module.
    Trace().push_back("update " + Name());
    lastDelay = delayTime;
    lastReal = realDelayTime;
    if (onUpdate) onUpdate();
  }
  void OnDispose() override { Trace().push_back("dispose " + Name()); }
  static std::string Name() { return std::to_string(P) + "/" + std::to_string(Tag); }
  float lastDelay = -1, lastReal = -1;
  std::function<void()> onUpdate;
};

struct NotAModule {};

class ModuleFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Disposing comes first because leftover probes write to the trace as they go; cleared the
    // other way round, their lines would show up in the test.
    GameFrameEntry::OnDispose();
    Trace().clear();
  }
  void TearDown() override { GameFrameEntry::OnDispose(); }
  static std::vector<int> Priorities() {
    std::vector<int> out;
    for (auto& m : GameFrameEntry::Modules()) out.push_back(m->Priority());
    return out;
  }
};

TEST_F(ModuleFrameTest, InsertsByDescendingPriorityKeepingCreationOrderAmongEquals) {
  GameModule* a = GameFrameEntry::GetModule<Probe<0, 1>>();
  GameModule* b = GameFrameEntry::GetModule<Probe<0, 2>>();
  GameFrameEntry::GetModule<Probe<50, 0>>();
  GameFrameEntry::GetModule<Probe<40, 0>>();
  GameFrameEntry::GetModule<Probe<20, 0>>();
  GameFrameEntry::GetModule<Probe<10, 0>>();
  GameFrameEntry::GetModule<Probe<150, 0>>();
  EXPECT_EQ(Priorities(), (std::vector<int>{150, 50, 40, 20, 10, 0, 0}));
  auto it = GameFrameEntry::Modules().begin();
  // 150, 50, 40, 20 and 10 fill positions 0 to 4, so the two zeros sit at 5 and 6, a before b as
  // they were created.
  std::advance(it, 5);
  EXPECT_EQ(it->get(), a);
  EXPECT_EQ(std::next(it)->get(), b);
}

TEST_F(ModuleFrameTest, InsertionTable) {
  struct Case {
    const char* name;
    // A module type is a template argument and cannot be stored as a value, so each row keeps
    // calls that create one type each, run in sequence.
    std::vector<std::function<void()>> creates;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {"equal priority lands after all equals",
       {[] { GameFrameEntry::GetModule<Probe<10, 1>>(); }, [] { GameFrameEntry::GetModule<Probe<10, 2>>(); },
        [] { GameFrameEntry::GetModule<Probe<10, 3>>(); }},
       {"10/1", "10/2", "10/3"}},
      {"higher goes first",
       {[] { GameFrameEntry::GetModule<Probe<0, 1>>(); }, [] { GameFrameEntry::GetModule<Probe<5, 1>>(); }},
       {"5/1", "0/1"}},
      {"lower goes last",
       {[] { GameFrameEntry::GetModule<Probe<5, 1>>(); }, [] { GameFrameEntry::GetModule<Probe<0, 1>>(); }},
       {"5/1", "0/1"}},
      {"between two",
       {[] { GameFrameEntry::GetModule<Probe<20, 0>>(); }, [] { GameFrameEntry::GetModule<Probe<0, 1>>(); },
        [] { GameFrameEntry::GetModule<Probe<10, 0>>(); }},
       {"20/0", "10/0", "0/1"}},
      {"negative priority after zero",
       {[] { GameFrameEntry::GetModule<Probe<-1, 0>>(); }, [] { GameFrameEntry::GetModule<Probe<0, 1>>(); }},
       {"0/1", "-1/0"}},
  };
  for (const Case& c : cases) {
    // Empties the list of the row before; the disposal lines this writes are dropped by the clear
    // below, leaving only updates to compare.
    GameFrameEntry::OnDispose();
    for (auto& create : c.creates) create();
    Trace().clear();
    GameFrameEntry::Update(0.1f, 0.1f);
    std::vector<std::string> updated;
    // Cuts off "update ", seven characters: "update 10/2" becomes "10/2".
    for (auto& line : Trace()) updated.push_back(line.substr(7));
    EXPECT_EQ(updated, c.order) << c.name;
  }
}

TEST_F(ModuleFrameTest, SameTypeGivesSameInstanceWithoutGrowing) {
  auto* first = GameFrameEntry::GetModule<Probe<0, 1>>();
  auto* second = GameFrameEntry::GetModule<Probe<0, 1>>();
  EXPECT_EQ(first, second);
  EXPECT_EQ(GameFrameEntry::Modules().size(), 1u);
  EXPECT_EQ(GameFrameEntry::GetModule(&Type::Of<Probe<0, 1>>()), first);
}

TEST_F(ModuleFrameTest, MisuseThrowsWithItsMessage) {
  // A null type is answered with null, not with an exception.
  EXPECT_EQ(GameFrameEntry::GetModule(nullptr), nullptr);
  try {
    GameFrameEntry::GetModule(&Type::Of<NotAModule>());
    FAIL() << "a class that is not a module was accepted";
  } catch (const std::exception& e) {
    EXPECT_EQ(std::string(e.what()), "CreateModule error:avg::(anonymous namespace)::NotAModule");
  }
  EXPECT_TRUE(GameFrameEntry::Modules().empty());
}

TEST_F(ModuleFrameTest, ModuleCreatedDuringWalkIsUpdatedThisFrameOnlyWhenItLandsAfterTheCurrentOne) {
  auto* mid = GameFrameEntry::GetModule<Probe<20, 0>>();
  mid->onUpdate = [] {
    GameFrameEntry::GetModule<Probe<30, 0>>();  // before the current node
    GameFrameEntry::GetModule<Probe<10, 0>>();  // after it
  };
  // The walk stands at 20 when both arrive: 30 goes in ahead of it and is missed, 10 goes in
  // behind and is still reached.
  GameFrameEntry::Update(0.1f, 0.1f);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"update 20/0", "update 10/0"}));
  mid->onUpdate = nullptr;
  Trace().clear();
  GameFrameEntry::Update(0.1f, 0.1f);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"update 30/0", "update 20/0", "update 10/0"}));
}

TEST_F(ModuleFrameTest, ErrorInAnUpdateEndsThatFramesWalkOnly) {
  auto* first = GameFrameEntry::GetModule<Probe<20, 0>>();
  GameFrameEntry::GetModule<Probe<10, 0>>();
  first->onUpdate = [] { throw std::runtime_error("boom"); };
  EXPECT_THROW(GameFrameEntry::Update(0.1f, 0.1f), std::runtime_error);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"update 20/0"}));
  first->onUpdate = nullptr;
  Trace().clear();
  // A new frame begins at the front again rather than resuming at 10/0, which the exception had
  // skipped.
  GameFrameEntry::Update(0.1f, 0.1f);
  EXPECT_EQ(Trace(), (std::vector<std::string>{"update 20/0", "update 10/0"}));
}

TEST_F(ModuleFrameTest, RemoveModuleDisposesItEvenFromInsideItsOwnUpdate) {
  auto* self = GameFrameEntry::GetModule<Probe<20, 0>>();
  GameFrameEntry::GetModule<Probe<10, 0>>();
  self->onUpdate = [] { GameFrameEntry::RemoveModule(&Type::Of<Probe<20, 0>>()); };
  GameFrameEntry::Update(0.1f, 0.1f);
  // The disposal falls between the two updates, and the walk still finds its way to 10/0 after its
  // current module has gone.
  EXPECT_EQ(Trace(), (std::vector<std::string>{"update 20/0", "dispose 20/0", "update 10/0"}));
  EXPECT_EQ(Priorities(), (std::vector<int>{10}));
  GameFrameEntry::RemoveModule(nullptr);
  GameFrameEntry::RemoveModule(&Type::Of<Probe<99, 0>>());  // not there: nothing
  EXPECT_EQ(Priorities(), (std::vector<int>{10}));
}

TEST_F(ModuleFrameTest, DisposeRunsInListOrderAndEmptiesTheList) {
  GameFrameEntry::GetModule<Probe<0, 1>>();
  GameFrameEntry::GetModule<Probe<50, 0>>();
  // 0/1 was created first, yet 50/0 is disposed first: priority decides the order here as it does
  // for updates.
  GameFrameEntry::OnDispose();
  EXPECT_EQ(Trace(), (std::vector<std::string>{"dispose 50/0", "dispose 0/1"}));
  EXPECT_TRUE(GameFrameEntry::Modules().empty());
}

// FindModule's answer and a held module's presence are kept between changes
// of the list, so every change must be seen: a module made after a null
// answer, one removed (from outside or from inside its own Update, once that
// returns), and the whole list disposed.
TEST_F(ModuleFrameTest, FindModuleAndHeldModulesFollowEveryChangeOfTheList) {
  using A = Probe<20, 7>;
  using B = Probe<10, 7>;
  EXPECT_EQ(GameFrameEntry::FindModule<A>(), nullptr);
  A* a = GameFrameEntry::GetModule<A>();
  EXPECT_EQ(GameFrameEntry::FindModule<A>(), a) << "made after a null answer";
  const ModuleRef<A> heldA(a);
  EXPECT_EQ(heldA.Get(), a);
  EXPECT_EQ(GameFrameEntry::FindModule<B>(), nullptr);
  B* b = GameFrameEntry::GetModule<B>();
  EXPECT_EQ(GameFrameEntry::FindModule<B>(), b);
  const ModuleRef<B> heldB(b);
  EXPECT_EQ(heldA.Get(), a) << "another module joined";
  EXPECT_EQ(heldB.Get(), b);
  // A lookup by base class matches both modules and answers the one listed first: A with priority
  // 20 now, B with 10 once A is removed.
  EXPECT_EQ(GameFrameEntry::FindModule<GameModule>(), a) << "the first module that is one";
  GameFrameEntry::RemoveModule(&Type::Of<A>());
  EXPECT_EQ(GameFrameEntry::FindModule<A>(), nullptr) << "removed";
  EXPECT_EQ(heldA.Get(), nullptr);
  EXPECT_EQ(GameFrameEntry::FindModule<GameModule>(), b);

  A* again = GameFrameEntry::GetModule<A>();
  EXPECT_EQ(GameFrameEntry::FindModule<A>(), again);
  A* foundInside = nullptr;
  again->onUpdate = [&foundInside] {
    // Takes effect only when Update returns: the running callback is stored in the module itself,
    // and freeing the module here would destroy it mid-call.
    GameFrameEntry::RemoveModule(&Type::Of<A>());
    foundInside = GameFrameEntry::FindModule<A>();
  };
  GameFrameEntry::Update(0.1f, 0.1f);
  EXPECT_EQ(foundInside, again) << "listed until its own Update has returned";
  EXPECT_EQ(GameFrameEntry::FindModule<A>(), nullptr) << "gone once it has";

  // heldB has seen A removed, made again and removed once more, and must still give the same
  // module.
  EXPECT_EQ(heldB.Get(), b);
  GameFrameEntry::OnDispose();
  EXPECT_EQ(GameFrameEntry::FindModule<B>(), nullptr) << "the list disposed";
  EXPECT_EQ(heldB.Get(), nullptr);
}

}  // namespace
}  // namespace avg
