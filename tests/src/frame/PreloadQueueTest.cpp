/*
 * Steps two frame-driven systems by hand. The preload queue starts paused, makes one transition
 * per UpdatePreload once started, and reports progress and closing through callbacks. The wait
 * system holds a single timer that runs its handler once the time passed to Update has used it up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "src/assets/preload/GamePreloadSystem.h"
#include "src/story/runner/ScriptWaitSystem.h"

namespace avg {
namespace {

// A step whose load completes inside Do.
class InstantStep : public PreLoadInfoBase {
 public:
  explicit InstantStep(std::vector<std::string>* trace, std::string name) : trace(trace), name(std::move(name)) {}
  void Do() override {
    trace->push_back(name + " do");
    // Completing here means the queue can call End on the very next frame, so the frame count
    // below measures the queue alone.
    state = ENUM_PRELOAD_STATE::Complete;
  }
  void End() override { trace->push_back(name + " end"); }
  std::vector<std::string>* trace;
  std::string name;
};

TEST(GamePreloadSystemTest, OneTransitionPerFrameWithProgressAndOneClose) {
  GamePreloadSystem queue;
  std::vector<std::string> trace;
  std::vector<std::tuple<int, int, int>> progress;
  int closes = 0;
  for (const char* n : {"a", "b", "c"}) queue.AddPreLoadInfo(std::make_unique<InstantStep>(&trace, n));
  queue.SetRefreshViewEvent([&](int min, int max, int cur) { progress.emplace_back(min, max, cur); });
  queue.SetCloseViewEvent([&] { ++closes; });
  queue.UpdatePreload();
  EXPECT_TRUE(trace.empty()) << "paused until started";
  queue.StartPreload();
  int frames = 0;
  // The cap of 20 turns a queue that never closes into a failed check instead of an endless loop.
  while (closes == 0 && frames < 20) {
    queue.UpdatePreload();
    ++frames;
  }
  // Three steps take two frames each, one for Do and one for End, and the close comes in the sixth
  // frame without an extra one.
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(trace, (std::vector<std::string>{"a do", "a end", "b do", "b end", "c do", "c end"}));
  // Progress starts at 0 of 3 and rises by one for each finished step.
  EXPECT_EQ(progress, (std::vector<std::tuple<int, int, int>>{{0, 3, 0}, {0, 3, 1}, {0, 3, 2}, {0, 3, 3}}));
  EXPECT_TRUE(queue.PreloadList().empty());
  EXPECT_TRUE(queue.IsPause());
}

// With nothing to load, StartPreload itself calls the close handler. The second start calls it
// again, so closing does not clear it.
TEST(GamePreloadSystemTest, EmptyQueueClosesAtOnceAndKeepsItsHandlers) {
  GamePreloadSystem queue;
  int closes = 0;
  queue.SetCloseViewEvent([&] { ++closes; });
  queue.StartPreload();
  queue.StartPreload();
  EXPECT_EQ(closes, 2);
  EXPECT_TRUE(queue.IsPause());
}

TEST(ScriptWaitSystemTest, TimerStepsWithTheGivenTime) {
  ScriptWaitSystem wait;
  std::vector<std::string> fired;
  wait.StartWait(0.1f, [&] { fired.push_back("first"); });
  wait.StartWait(0.1f, [&] { fired.push_back("second"); });  // replaces the first
  wait.Update(0.05f);
  EXPECT_TRUE(fired.empty());
  // Two steps of 0.05f add up to exactly 0.1f, so the wait ends here and not a step later.
  wait.Update(0.05f);
  EXPECT_EQ(fired, (std::vector<std::string>{"second"}));
  // The handler has been used up; more time does not fire it again.
  wait.Update(1);
  EXPECT_EQ(fired.size(), 1u);

  wait.SetIsSkip(true);
  wait.StartWait(5, [&] { fired.push_back("skipped"); });
  // While skipping, a wait of 5 ends on the next Update even though no time passes.
  wait.Update(0);
  EXPECT_EQ(fired.back(), "skipped");

  // A wait started by the handler survives the step that ran it.
  wait.StartWait(0, [&] { wait.StartWait(0.1f, [&] { fired.push_back("chained"); }); });
  wait.Update(0);
  wait.Update(0.1f);
  EXPECT_EQ(fired.back(), "chained");
}

}  // namespace
}  // namespace avg
