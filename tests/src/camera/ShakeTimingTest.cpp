// Shakes under frames that come at the clock's pace, not the fixed 1/60 s
// step: the wave moves on by the time that passed, in steps of 1/60 s, so
// a slow, fast or uneven frame rate shows the offsets a 60 frames a second
// run shows at the same moments; a shake still swings through its length
// and ends at rest when its time is up; a skip still ends it at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "src/stage/camera/CameraArgs.h"
#include "src/stage/camera/CameraMove.h"
#include "src/stage/camera/ShakeSystem.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "tests/src/stage/StageFixture.h"

namespace cameratest {
namespace {

// Frame lengths in 1/720 s, a unit that holds 1/60 (12), 1/144 (5), 1/30
// (24), 1/24 (30), 1/20 (36) and 1/15 (48) whole; the pattern repeats.
struct Pattern {
  const char* what;
  std::vector<int> frames;
};
constexpr int kUnitsPerSecond = 720;
constexpr int kUnitsPerStep = 12;  // 1/60 s

const std::vector<Pattern>& FramePatterns() {
  static const std::vector<Pattern> patterns = {
      {"60 frames a second", {12}},
      {"30 frames a second", {24}},
      {"20 frames a second", {36}},
      {"15 frames a second", {48}},
      {"1/60, 1/20 and 1/15 s in turn", {12, 36, 48}},
      {"1/15, 1/60, 1/60 and 1/20 s in turn", {48, 12, 12, 36}},
      {"a quarter-second stall among 1/60 s frames", {12, 12, 180, 12}},
      {"144 frames a second", {5}},
      {"1/144, 1/30 and 1/24 s in turn", {5, 24, 30}},
  };
  return patterns;
}

// One axis as a script sets it (range in thousandths, sec in ms), made into
// a running axis the way the shake system makes it.
avg::ShakeArgs Axis(int type, int power, int gear, int range, int msec) {
  avg::ShakeParamter p;
  avg::ShakeSystem::SetShakeParam(p, type, power, gear, range, msec);
  return avg::ShakeSystem::ConvertShakeArgs(p);
}

struct Sample {
  int at;  // time at the frame's end, in 1/720 s
  float offset;
  bool ended;
};

// Steps `axis` by the pattern's frames until `until` (1/720 s) has passed.
std::vector<Sample> Play(avg::ShakeArgs axis, const std::vector<int>& frames, int until) {
  std::vector<Sample> out;
  for (int at = 0, i = 0; at < until; ++i) {
    const int frame = frames[static_cast<std::size_t>(i) % frames.size()];
    at += frame;
    const float offset = axis.Exec(static_cast<float>(frame) / kUnitsPerSecond);
    out.push_back({at, offset, axis.IsEnd()});
  }
  return out;
}

int SignChanges(const std::vector<Sample>& samples) {
  int changes = 0;
  float last = 0;
  for (const Sample& s : samples) {
    if (s.offset == 0) continue;
    if (last != 0 && (s.offset > 0) != (last > 0)) ++changes;
    last = s.offset;
  }
  return changes;
}

constexpr int kNormal = 1, kRandom = 2;
constexpr int kFixed = 1, kUp = 2;

TEST(ShakeTiming, TheWaveShowsAtEachMomentWhatSixtyFramesASecondShowWhateverTheFrameStep) {
  struct Case {
    const char* what;
    avg::ShakeArgs axis;
    int msec;
    bool wholeSteps;  // the envelope grows: compare where a 1/60 s step ends
    float tolerance;
  };
  const Case cases[] = {
      {"a cosine wave of gear 4 at full level", Axis(kNormal, kFixed, 4, 3000, 800), 800, false, 0},
      {"the shelves' wave of gear 8", Axis(kNormal, kFixed, 8, 3000, 1200), 1200, false, 0},
      {"a wave of gear 6 growing without end", Axis(kNormal, kUp, 6, 5000, 800), 800, true, 1e-4f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int end = c.msec * kUnitsPerSecond / 1000;
    const std::vector<Sample> reference = Play(c.axis, {kUnitsPerStep}, end + kUnitsPerSecond);
    auto at60 = [&](int units) { return reference[static_cast<std::size_t>(units / kUnitsPerStep) - 1]; };
    for (const Pattern& pattern : FramePatterns()) {
      SCOPED_TRACE(pattern.what);
      const std::vector<Sample> seen = Play(c.axis, pattern.frames, end + kUnitsPerSecond);
      int compared = 0;
      for (const Sample& s : seen) {
        // Before the first whole step there is nothing to compare with, and
        // the last moments before the end may round to either side of it.
        if (s.at < kUnitsPerStep || s.at >= end - 1) continue;
        if (c.wholeSteps && s.at % kUnitsPerStep != 0) continue;
        ++compared;
        if (c.tolerance == 0) EXPECT_EQ(s.offset, at60(s.at).offset) << "at " << s.at << "/720 s";
        else EXPECT_NEAR(s.offset, at60(s.at).offset, c.tolerance) << "at " << s.at << "/720 s";
      }
      EXPECT_GE(compared, c.wholeSteps ? 1 : 3);
    }
  }
}

TEST(ShakeTiming, AShakeSwingsThroughItsLengthAndIsAtRestWhenItsTimeIsUp) {
  struct Case {
    const char* what;
    int type, gear, range, msec;
    int swings;  // sign changes at least
    int stepsOfCycle;  // frames of this many 1/60 s steps meet the wave at fixed points
  };
  const Case cases[] = {
      {"the thunderclap: random, 0.8 s", kRandom, 4, 6000, 800, 3, 0},
      {"the shelves: gear 8, 1.2 s", kNormal, 8, 3000, 1200, 4, 4},
      {"a cosine wave of gear 4, 0.8 s", kNormal, 4, 3000, 800, 4, 2},
  };
  // Frame rates a window may run at. A steady rate whose frames each hold a
  // whole share of the wave's cycle meets the wave at the same few points
  // every time (a wave of four steps at 30 frames a second shows two
  // offsets of one sign), as a film of it would; that rate is left out for
  // that wave.
  const std::vector<Pattern> patterns = {FramePatterns()[0],
                                         FramePatterns()[1],
                                         FramePatterns()[2],
                                         {"1/60, 1/20, 1/15 and 1/20 s in turn", {12, 36, 48, 36}},
                                         {"a quarter-second stall among 1/60 s frames", {12, 12, 180, 12}},
                                         FramePatterns()[8]};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int end = c.msec * kUnitsPerSecond / 1000;
    const float amplitude = static_cast<float>(c.range) * 0.001f;
    for (const Pattern& pattern : patterns) {
      if (c.stepsOfCycle && pattern.frames.size() == 1 && pattern.frames[0] % (c.stepsOfCycle * kUnitsPerStep) == 0)
        continue;
      SCOPED_TRACE(pattern.what);
      engine::Random::Default().SetSeed(engine::Random::kDefaultSeed);
      const std::vector<Sample> seen = Play(Axis(c.type, kFixed, c.gear, c.range, c.msec), pattern.frames, end + 200);
      std::vector<Sample> during;
      for (const Sample& s : seen) {
        if (s.ended) break;
        during.push_back(s);
        EXPECT_LE(std::fabs(s.offset), amplitude + 1e-5f) << "at " << s.at << "/720 s";
      }
      EXPECT_GE(SignChanges(during), c.swings);
      // It ends in the frame that reaches its length, at rest, and stays so.
      const std::size_t first = during.size();
      ASSERT_LT(first, seen.size());
      int longest = 0;
      for (int frame : pattern.frames) longest = std::max(longest, frame);
      EXPECT_GE(seen[first].at, end - 1);
      EXPECT_LE(seen[first].at, end + longest);
      if (first > 0) {
        EXPECT_LE(seen[first - 1].at, end);
      }
      for (std::size_t i = first; i < seen.size(); ++i) EXPECT_EQ(seen[i].offset, 0) << "at " << seen[i].at;
    }
  }
}

TEST(ShakeTiming, ARandomShakeDrawsAtMostOncePerSixtiethOfASecond) {
  // At 144 frames a second the offset changes only when a 1/60 s step has
  // passed, as often as at 60 frames a second.
  engine::Random::Default().SetSeed(engine::Random::kDefaultSeed);
  const std::vector<Sample> seen = Play(Axis(kRandom, kFixed, 4, 5000, 1000), {5}, 700);
  int changes = 0;
  for (std::size_t i = 1; i < seen.size(); ++i) changes += seen[i].offset != seen[i - 1].offset;
  EXPECT_GE(changes, 50);
  EXPECT_LE(changes, 60);
  // A long frame draws once, whatever the steps it holds: two quarter-second
  // frames show the first two numbers of the source.
  avg::ShakeArgs slow = Axis(kRandom, kFixed, 4, 5000, 1000);
  engine::Random::Default().SetSeed(engine::Random::kDefaultSeed);
  const float first = slow.Exec(0.25f), second = slow.Exec(0.25f);
  engine::Random::Default().SetSeed(engine::Random::kDefaultSeed);
  EXPECT_EQ(first, engine::Random::Default().Range(-5.0f, 5.0f));
  EXPECT_EQ(second, engine::Random::Default().Range(-5.0f, 5.0f));
}

TEST(ShakeTiming, AStepOfNoTimeLeavesTheWaveWhereItIs) {
  avg::ShakeArgs axis = Axis(kNormal, kUp, 4, 3000, 10000);
  axis.Exec(1.0f / 60);
  const int count = axis.Count;
  for (float none : {0.0f, -1.0f, 1e-4f}) axis.Exec(none);
  EXPECT_EQ(axis.Count, count);
  // A huge step keeps the counter within its cycle.
  axis.Exec(1e9f);
  EXPECT_GE(axis.Count, 0);
  EXPECT_LT(axis.Count, 120);
  axis.Exec(1.0f / 60);
  EXPECT_GE(axis.Count, 0);
  EXPECT_LT(axis.Count, 120);
}

TEST(ShakeTiming, ASkippedCameraMoveEndsItsShakeAtOnceWhateverTheFrameStep) {
  avg::ShakeParamter p;
  avg::ShakeSystem::SetShakeParam(p, kNormal, kFixed, 4, 5000, 2000);
  for (const Pattern& pattern : FramePatterns()) {
    SCOPED_TRACE(pattern.what);
    avg::CameraMove move;
    avg::SetupCameraShake(p, move.ShakeX);
    avg::SetupCameraShake(p, move.ShakeY);
    for (int frame : pattern.frames) move.Exec(static_cast<float>(frame) / kUnitsPerSecond);
    ASSERT_TRUE(move.IsExec());
    move.Finish();
    EXPECT_FALSE(move.IsExec());
    EXPECT_EQ(move.GetShakeX(), 0);
    EXPECT_EQ(move.GetShakeY(), 0);
  }
}

// ---- in the running main scene

std::string Shake(const char* axis, const std::string& values) {
  return std::string("Helper.ExecAction('SetShake") + axis + "Action', '" + values + "')\n";
}

class SceneShakeTiming : public stagetest::StageSceneTest {
 protected:
  avg::ShakeSystem* Shakes() const { return avg::GameEntry::GameSystem()->ShakeSystem(); }
  engine::GameObject* Picture() const { return Backgrounds()->GetImgTransfByName(Backgrounds()->CurBGSeed); }
  void StartTheShelvesShake() {
    // The sample's shelves, shaking in the wind.
    const std::string x = "type:1 power:1 gear:8 range:3000 sec:1200 target:1 camitemindex:0 bank:0";
    const std::string y = "type:1 power:1 gear:8 range:1500 sec:1200 target:1 camitemindex:0 bank:0";
    Call(Shake("X", x) + Shake("Y", y) + "Helper.ShakeTween(0)\nHelper.Batch()");
    module->StartAction();
    ASSERT_TRUE(RunUntil([&] { return Shakes()->IsStart(); }, 30));
  }
  struct Seen {
    int at;  // ticks of 1/60 s since the shake started
    float x, y;
  };
  // The picture's offsets from `home` at each frame's end (frames in ticks
  // of 1/60 s), until the shake ends or `limit` ticks.
  std::vector<Seen> Watch(const std::vector<int>& frames, engine::Vec3 home, int limit) {
    std::vector<Seen> out;
    for (int at = 0, i = 0; Shakes()->IsStart() && at < limit; ++i) {
      const int ticks = frames[static_cast<std::size_t>(i) % frames.size()];
      at += ticks;
      rt->Step(ticks / 60.0);
      const engine::Vec3 p = Picture()->LocalPosition();
      out.push_back({at, p.x - home.x, p.y - home.y});
    }
    return out;
  }
};

TEST_F(SceneShakeTiming, TheShelvesSwingAlikeAndComeBackWhateverTheFrameStep) {
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  const engine::Vec3 home = Picture()->LocalPosition();
  struct Run {
    const char* what;
    std::vector<int> frames;  // ticks of 1/60 s
  };
  const Run runs[] = {{"60 frames a second", {1}},
                      {"20 frames a second", {3}},
                      {"1/60, 1/20, 1/15 and 1/20 s in turn", {1, 3, 4, 3}},
                      {"1/15, 1/60, 1/60 and 1/20 s in turn", {4, 1, 1, 3}},
                      {"a quarter-second stall", {1, 15, 1, 1}}};
  std::vector<Seen> reference;
  for (const Run& run : runs) {
    SCOPED_TRACE(run.what);
    StartTheShelvesShake();
    if (HasFatalFailure()) return;
    const std::vector<Seen> seen = Watch(run.frames, home, 200);
    ASSERT_FALSE(Shakes()->IsStart()) << "still shaking after 200 ticks";
    if (reference.empty()) reference = seen;
    // At each moment both runs reach, the same offsets.
    int compared = 0, swings = 0;
    float last = 0;
    for (const Seen& s : seen) {
      if (s.at >= 70) break;  // the last moments: the end is its own check
      EXPECT_EQ(s.x, reference[static_cast<std::size_t>(s.at) - 1].x) << "at tick " << s.at;
      EXPECT_EQ(s.y, reference[static_cast<std::size_t>(s.at) - 1].y) << "at tick " << s.at;
      EXPECT_LE(std::fabs(s.x), 6.001f);
      EXPECT_LE(std::fabs(s.y), 3.001f);
      ++compared;
      if (s.x != 0 && last != 0 && (s.x > 0) != (last > 0)) ++swings;
      if (s.x != 0) last = s.x;
    }
    EXPECT_GE(compared, 10);
    EXPECT_GE(swings, 4) << "the shelves do not swing";
    // Back in place once its 1.2 s are up, within the frame that reached it.
    EXPECT_EQ(Picture()->LocalPosition().x, home.x);
    EXPECT_EQ(Picture()->LocalPosition().y, home.y);
    EXPECT_GE(seen.back().at, 71);
    EXPECT_LE(seen.back().at, 72 + 15 + 1);
    ASSERT_TRUE(RunUntil([&] { return ListDone(); }, 10));
  }
}

TEST_F(SceneShakeTiming, ASkipModeMidShakeStillPutsThePictureBackAtOnceUnderUnevenFrames) {
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  const engine::Vec3 home = Picture()->LocalPosition();
  StartTheShelvesShake();
  if (HasFatalFailure()) return;
  const std::vector<Seen> seen = Watch({4, 1, 3}, home, 24);
  ASSERT_TRUE(Shakes()->IsStart());
  bool moved = false;
  for (const Seen& s : seen) moved = moved || s.x != 0;
  EXPECT_TRUE(moved);
  avg::GameEntry::GameDataManager()->GetgameMenuSetting()->isForce = true;
  avg::GameEntry::GameSystem()->AVGSpeedModeSystem()->ChangeSpeedMode();
  EXPECT_FALSE(Shakes()->IsStart());
  EXPECT_EQ(Picture()->LocalPosition().x, home.x);
  EXPECT_EQ(Picture()->LocalPosition().y, home.y);
  EXPECT_TRUE(RunUntil([&] { return ListDone(); }, 10));
}

}  // namespace
}  // namespace cameratest
