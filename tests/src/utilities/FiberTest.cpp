/*
 * Checks how CFiber steps its fibres, which are coroutines that hand back control with co_yield.
 * PlayFiber runs a fibre to its first yield at once, and each later frame of the Runtime gives it
 * as many passes as TimeScale allows. A fibre may yield nothing, an engine wait or an object with
 * a routine of its own, and the tests count frames to pin when it goes on. Most also rely on the
 * step already taken inside PlayFiber.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/Debuger.h"
#include "src/core/waits/CFiber.h"
#include "src/core/waits/CustomWaitForMileSeconds.h"

namespace avg {
namespace {

class FiberTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> rt = std::make_unique<engine::Runtime>();
  // Declared after rt because members are initialised in order: the runtime must exist when the
  // instance is asked for.
  CFiber* fibers = CFiber::Instance();
  void Frame(int n = 1) { rt->RunFrames(n); }
};

// Never ends by itself and adds one per pass, so the count tells how many passes a fibre got. The
// int must outlive the fibre's last step.
Fiber Counter(int* steps) {
  for (;;) {
    ++*steps;
    co_yield nullptr;
  }
}

// From 1 up the scale is rounded to whole passes per frame, with halves going to the even number:
// 2.5 gives 2 and 3.5 gives 4. Below 1 there is one pass every so many frames, the rounded
// inverse: 0.25 runs on frame 4 only.
TEST(FiberPassesTest, TimeScaleGivesPassesPerFrame) {
  struct Case {
    float scale;
    std::vector<int> passes;  // frames 1, 2, 3, 4
  };
  const Case cases[] = {
      {3.0f, {3, 3, 3, 3}},  {2.5f, {2, 2, 2, 2}}, {3.5f, {4, 4, 4, 4}}, {1.0f, {1, 1, 1, 1}},
      {1.2f, {1, 1, 1, 1}},  {0.5f, {0, 1, 0, 1}}, {0.25f, {0, 0, 0, 1}}, {0.4f, {0, 1, 0, 1}},  // 1 / 0.4 = 2.5 -> 2
      {0.8f, {1, 1, 1, 1}},  // 1 / 0.8 = 1.25 -> 1
  };
  for (const Case& c : cases)
    for (int frame = 1; frame <= 4; ++frame)
      EXPECT_EQ(CFiber::PassesFor(c.scale, frame), c.passes[frame - 1]) << c.scale << " frame " << frame;
}

TEST_F(FiberTest, TimeScaleStepsFibres) {
  struct Case {
    float scale;
    int frames;
    int steps;  // after the first step inside PlayFiber
  };
  // The steps are passes per frame times frames: 2.5 gives 2 passes, so 2 frames make 4. At 0.25 a
  // pass comes every fourth frame, so 8 frames make 2.
  const Case cases[] = {{3.0f, 2, 6}, {2.5f, 2, 4}, {0.5f, 4, 2}, {0.25f, 8, 2}, {1.0f, 3, 3}};
  for (const Case& c : cases) {
    fibers->TimeScale = c.scale;
    // Slow scales depend on the frame number, so each round starts from 0. Otherwise a round could
    // begin partway to its next pass and count one step more or less.
    fibers->UpdateCount = 0;
    int steps = 0;
    const int id = fibers->PlayFiber(Counter(&steps));
    EXPECT_EQ(steps, 1);
    Frame(c.frames);
    EXPECT_EQ(steps - 1, c.steps) << c.scale;
    // The fibre holds a pointer to this round's steps, so it has to be gone before the next round
    // begins.
    fibers->KillFiber(id);
    Frame();
  }
}

TEST_F(FiberTest, AZeroTimeScaleStopsEveryFibre) {
  int steps = 0;
  fibers->PlayFiber(Counter(&steps));
  fibers->TimeScale = 0;
  Frame(3);  // the failed assertion is logged and ends each step
  EXPECT_EQ(steps, 1);
  // The fibre was held, not removed: with a usable scale it goes on from where it stood.
  fibers->TimeScale = 1;
  Frame();
  EXPECT_EQ(steps, 2);
}

Fiber EndsAtOnce(int* steps) {
  ++*steps;
  co_return;
}

// The fibre finishes inside PlayFiber, so its id is never reported as present. The frame after
// that must clear it without resuming a finished coroutine, hence still one step.
TEST_F(FiberTest, AFibreThatEndsAtOnceLeavesAfterTheNextPass) {
  int steps = 0;
  const int id = fibers->PlayFiber(EndsAtOnce(&steps));
  EXPECT_FALSE(fibers->Has(id));
  Frame();
  EXPECT_FALSE(fibers->Has(id));
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(fibers->FiberCount(), 0u);
}

TEST_F(FiberTest, KillAndIds) {
  int a = 0, b = 0;
  const int first = fibers->PlayFiber(Counter(&a));
  const int second = fibers->PlayFiber(Counter(&b));
  EXPECT_EQ(second, first + 1);
  Frame();
  EXPECT_TRUE(fibers->PauseFiber(first));
  EXPECT_TRUE(fibers->ResumeFiber(first));
  EXPECT_TRUE(fibers->KillFiber(first));
  EXPECT_FALSE(fibers->KillFiber(first));  // already killed
  EXPECT_FALSE(fibers->KillFiber(999));
  Frame(2);
  // The first fibre stepped in PlayFiber and in one frame before the kill, giving 2. The second
  // also got the two later frames, giving 4.
  EXPECT_EQ(a, 2);
  EXPECT_EQ(b, 4);
  EXPECT_FALSE(fibers->Has(first));
  EXPECT_TRUE(fibers->Has(second));
  // A fibre still waiting to join the table can be killed too.
  int c = 0;
  const int third = fibers->PlayFiber(Counter(&c));
  EXPECT_TRUE(fibers->KillFiber(third));
  Frame(2);
  EXPECT_EQ(c, 1);
  EXPECT_FALSE(fibers->Has(third));
}

Fiber WaitsOnEngine(std::vector<std::string>* log) {
  log->push_back("before");
  co_yield engine::Seconds{0.1f};
  log->push_back("after seconds");
  // The log already holds two entries here, so this condition is true the first time it is tested.
  co_yield engine::Until{[log] { return log->size() >= 2; }};
  log->push_back("after until");
}

TEST_F(FiberTest, AFibreWaitsOnAnEngineWait) {
  std::vector<std::string> log;
  fibers->PlayFiber(WaitsOnEngine(&log));
  Frame(2);  // 1/15 s: not yet
  EXPECT_EQ(log, std::vector<std::string>{"before"});
  Frame(10);
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after seconds", "after until"}));
}

// A wait with a routine of its own: it yields n times, and with n of 0 it ends without yielding.
class Steps : public CFiberBase {
 public:
  Steps(int n, std::vector<std::string>* log) : n(n), log(log) {}
  // The coroutine reaches n and log through this object, so the object must live until the routine
  // ends.
  Fiber Wait() override {
    for (int i = 0; i < n; ++i) {
      log->push_back("inner " + std::to_string(i));
      co_yield nullptr;
    }
  }
  int n;
  std::vector<std::string>* log;
};

Fiber WaitsOnFibre(std::vector<std::string>* log, int innerSteps) {
  log->push_back("outer begins");
  co_yield std::make_shared<Steps>(innerSteps, log);
  log->push_back("outer resumes");
}

TEST_F(FiberTest, AFibreWaitsOnAnotherFibre) {
  std::vector<std::string> log;
  fibers->PlayFiber(WaitsOnFibre(&log, 2));
  // Both first steps happen inside PlayFiber: the outer fibre yields the wait, and the inner
  // routine starts right away.
  EXPECT_EQ(log, (std::vector<std::string>{"outer begins", "inner 0"}));
  Frame();
  EXPECT_EQ(log.back(), "inner 1");
  // The inner routine ends in the next pass, the fibre that watches it sees
  // that in the pass after, and the waiting fibre runs in the one after that.
  Frame(2);
  EXPECT_EQ(log.back(), "inner 1");
  Frame();
  EXPECT_EQ(log.back(), "outer resumes");
  EXPECT_EQ(std::count(log.begin(), log.end(), "outer resumes"), 1);
}

// With no inner steps nothing is left to watch, so the outer fibre resumes after one frame, not
// the four that two steps take.
TEST_F(FiberTest, AWaitThatEndsAtOnceResumesInTheNextPass) {
  std::vector<std::string> log;
  fibers->PlayFiber(WaitsOnFibre(&log, 0));
  EXPECT_EQ(log, std::vector<std::string>{"outer begins"});
  Frame();
  EXPECT_EQ(log.back(), "outer resumes");
}

Fiber WaitsMilliseconds(std::shared_ptr<CustomWaitForMileSeconds> wait, bool* done) {
  co_yield wait;
  *done = true;
}

// The time runs from construction. At 30 frames a second 3000 ms is 90 frames: 60 pass before the
// fibre starts, 27 more make 87 and it still waits, 10 more make 97 and it is done. A negative
// time is already over, so that wait ends in the next frame.
TEST_F(FiberTest, MillisecondsCountFromTheWaitsMaking) {
  auto wait = std::make_shared<CustomWaitForMileSeconds>(3000);
  Frame(60);  // two seconds before any fibre waits on it
  bool done = false;
  fibers->PlayFiber(WaitsMilliseconds(wait, &done));
  Frame(27);
  EXPECT_FALSE(done);
  Frame(10);
  EXPECT_TRUE(done);
  bool past = false;
  fibers->PlayFiber(WaitsMilliseconds(std::make_shared<CustomWaitForMileSeconds>(-500), &past));
  Frame();
  EXPECT_TRUE(past);
}

Fiber Throws(int* steps) {
  ++*steps;
  co_yield nullptr;
  throw std::runtime_error("fibre failed");
}

TEST_F(FiberTest, AnErrorEndsTheFibreAndThatFramesStep) {
  int bad = 0, after = 0;
  const int failing = fibers->PlayFiber(Throws(&bad));
  fibers->PlayFiber(Counter(&after));
  Frame();  // the failing fibre throws first: the one after it is not stepped
  EXPECT_EQ(after, 1);
  Frame(2);
  // One step from PlayFiber and one for each of the two frames after the failure: an error costs
  // the other fibres a single frame.
  EXPECT_EQ(after, 3);
  EXPECT_FALSE(fibers->Has(failing));
}

}  // namespace
}  // namespace avg
