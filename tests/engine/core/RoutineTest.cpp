/*
 * Checks routines, which are coroutines started on a host component and resumed by the runtime as
 * frames pass. StartRoutine runs the body up to its first co_await and returns a handle; after
 * that each Frame resumes the routines whose wait is over. The coroutines write to counters and
 * logs through pointers to locals of the test, so those locals must outlive the routine. The tests
 * cover each kind of wait and the ways a routine ends: running out, being stopped, losing its host
 * or throwing.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"

using namespace engine;
using coretest::CoreTest;

namespace {

struct Host : Component {};

class RoutineTest : public CoreTest {
 protected:
  // Base classes are built before this initializer runs, so the CoreTest part already exists when
  // the host is created.
  Host* host = GameObject::Create("Host")->AddComponent<Host>();
};

// Logs one entry per step, so the log's length tells how far the routine has come: one after the
// start and one more for each frame.
Routine Steps(std::vector<std::string>* log) {
  log->push_back("first");
  co_await NextFrame{};
  log->push_back("second");
  co_await NextFrame{};
  log->push_back("third");
}

TEST_F(RoutineTest, FirstStepRunsInsideTheStartCall) {
  std::vector<std::string> log;
  RoutineHandle h = host->StartRoutine(Steps(&log));
  EXPECT_EQ(log, std::vector<std::string>{"first"});
  EXPECT_TRUE(h.Running());
  Frame();
  EXPECT_EQ(log.size(), 2u);
  Frame();
  EXPECT_EQ(log.size(), 3u);
  // The last step and the end of the body fall in the same frame, so no extra frame is needed
  // before the handle reads as stopped.
  EXPECT_FALSE(h.Running());
}

Routine WaitScaled(float seconds, std::uint64_t* resumedAt) {
  co_await Seconds{seconds};
  *resumedAt = Runtime::Instance().FrameCount();
}

Routine WaitUnscaled(float seconds, std::uint64_t* resumedAt) {
  co_await UnscaledSeconds{seconds};
  *resumedAt = Runtime::Instance().FrameCount();
}

// The wait starts at frame 0. At scale 1, 0.5 s is 15 steps of 1/30 s; at 0.5 it takes 30; at 0
// the scaled wait never ends while the unscaled one still takes 15.
TEST_F(RoutineTest, HalfSecondWaitResumesOnTheRightFrameForEachTimeScale) {
  struct Case {
    float scale;
    bool unscaled;
    std::uint64_t expectedFrame;  // 0: never within the run
  } cases[] = {
      {1.0f, false, 15},
      {0.5f, false, 30},
      {0.0f, false, 0},
      {0.0f, true, 15},
      {2.0f, false, 8},  // 0.5 s at 2/30 a frame: crossed during frame 8
  };
  for (auto& c : cases) {
    // The old runtime is ended before the new one is built; assigning directly would construct the
    // second while the first was alive. The fixture's host goes with the old runtime, so each case
    // makes its own.
    rt.reset();
    rt = std::make_unique<Runtime>();
    Host* h = GameObject::Create("Host")->AddComponent<Host>();
    rt->SetTimeScale(c.scale);
    std::uint64_t resumedAt = 0;
    h->StartRoutine(c.unscaled ? WaitUnscaled(0.5f, &resumedAt) : WaitScaled(0.5f, &resumedAt));
    // Sixty frames are twice the longest expected wait, so a 0 means the routine did not resume in
    // that time.
    Frame(60);
    EXPECT_EQ(resumedAt, c.expectedFrame) << "scale " << c.scale << (c.unscaled ? " unscaled" : "");
  }
}

// Counts before waiting, so after n frames the counter is n + 1: one from the start call and one
// per frame.
Routine Forever(int* ticks) {
  for (;;) {
    ++*ticks;
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, RoutineStopsWithItsHost) {
  int ticks = 0;
  RoutineHandle h = host->StartRoutine(Forever(&ticks));
  Frame(2);
  EXPECT_EQ(ticks, 3);
  GameObject::Destroy(&host->Owner());
  Frame();
  // Destruction waits for the frame's end, so this frame may or may not tick once more. The count
  // is taken after it and must not change from then on.
  int afterDestroy = ticks;
  Frame(3);
  EXPECT_EQ(ticks, afterDestroy);
  EXPECT_FALSE(h.Running());
  EXPECT_EQ(rt->RoutineCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheHostStopsItsRoutines) {
  int ticks = 0;
  RoutineHandle h = host->StartRoutine(Forever(&ticks));
  host->Owner().SetActive(false);
  EXPECT_FALSE(h.Running());
  Log::ResetCounts();
  host->StartRoutine(Forever(&ticks));
  EXPECT_EQ(Log::Count(LogLevel::Error), 1) << "no routine starts on an inactive host";
}

TEST_F(RoutineTest, StopOneOrAll) {
  int a = 0, b = 0;
  RoutineHandle ha = host->StartRoutine(Forever(&a));
  RoutineHandle hb = host->StartRoutine(Forever(&b));
  host->StopRoutine(ha);
  Frame();
  // The stopped routine keeps the 1 from its start call, while the other has 1 + 1 = 2.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  host->StopAllRoutines();
  Frame();
  EXPECT_EQ(b, 2);
  EXPECT_FALSE(hb.Running());
}

// The handle and the operation are taken by value, so the coroutine keeps its own copies across
// waits. The waits are passed one after another, and each log entry marks one as done.
Routine WaitFor(RoutineHandle other, std::shared_ptr<AsyncOperation> op, bool* flag, std::vector<std::string>* log) {
  co_await Until{[flag] { return *flag; }};
  log->push_back("condition");
  co_await other;
  log->push_back("routine");
  co_await op;
  log->push_back("operation");
}

TEST_F(RoutineTest, WaitsForConditionRoutineAndOperation) {
  std::vector<std::string> log, inner;
  bool flag = false;
  auto op = std::make_shared<AsyncOperation>();
  // Started before the waiting routine so that it is resumed first in each pass. It ends in the
  // second frame, when the flag is already set.
  RoutineHandle other = host->StartRoutine(Steps(&inner));
  host->StartRoutine(WaitFor(other, op, &flag, &log));
  Frame();
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(other.Running());
  flag = true;
  Frame();  // the other routine ends earlier in this frame's pass, so both waits pass
  EXPECT_FALSE(other.Running());
  EXPECT_EQ(log, (std::vector<std::string>{"condition", "routine"}));
  // The operation is not complete yet, so two more frames must add nothing.
  Frame(2);
  EXPECT_EQ(log.size(), 2u);
  op->Complete();
  Frame();
  EXPECT_EQ(log.back(), "operation");
}

Routine Throws(int* steps) {
  ++*steps;
  co_await NextFrame{};
  ++*steps;
  // Reached on the first frame after the start, when the counter is already 2.
  throw std::runtime_error("routine failure");
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
  int steps = 0, ticks = 0;
  RoutineHandle bad = host->StartRoutine(Throws(&steps));
  host->StartRoutine(Forever(&ticks));
  Log::ResetCounts();
  Frame(3);
  EXPECT_EQ(steps, 2);
  EXPECT_FALSE(bad.Running());
  // One tick from the start and three from the frames: the neighbour misses none. The single error
  // shows that the failed routine is not resumed again.
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
}

Routine EndOfFrameRoutine(std::vector<std::string>* log) {
  co_await EndOfFrame{};
  log->push_back("end of frame");
}

struct Late : Component {
  std::vector<std::string>* log = nullptr;
  void LateUpdate() override { log->push_back("late"); }
};

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  std::vector<std::string> log;
  auto* late = GameObject::Create("L")->AddComponent<Late>();
  // Set before the first Frame, because LateUpdate uses the pointer without a check.
  late->log = &log;
  struct Starter : Component {
    std::vector<std::string>* log = nullptr;
    bool once = false;
    void Update() override {
      // Started from Update so that the wait begins in the middle of a frame; the rest of that
      // same frame, LateUpdate included, is still to come.
      if (!once) StartRoutine(EndOfFrameRoutine(log));
      once = true;
    }
  };
  GameObject::Create("S")->AddComponent<Starter>()->log = &log;
  Frame();
  EXPECT_EQ(log, (std::vector<std::string>{"late", "end of frame"}));
}

}  // namespace
