/*
 * Drives the engine's start-up coroutine frame by frame and checks what it has done by then. The
 * modules and the entry add lines to one shared trace as their coroutines advance, so a test can
 * compare the order of the steps as a list of strings, while the log capture shows reported
 * misuse. Nothing advances until RunFrames is called on the fixture's runtime. The trace outlives
 * a single test, so SetUp clears it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/AppEngine.h"
#include "src/core/Debuger.h"
#include "tests/src/frame/FrameFixture.h"

namespace avg {
namespace {

std::vector<std::string> gTrace;

// A module whose Init takes `frames` frames.
class SlowModule : public IModuleInitable {
 public:
  SlowModule(std::string name, int frames) : name(std::move(name)), frames(frames) {}
  engine::Routine Init() override {
    gTrace.push_back(name + " begin");
    // With frames at 0 the loop is skipped and both trace lines are written without giving up a
    // frame.
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame{};
    gTrace.push_back(name + " end");
  }
  double InitProgress() const override { return 0; }
  std::string name;
  int frames;
};

class Entry : public IAppEntry {
 public:
  engine::Routine OnBeforeInit() override {
    gTrace.push_back("before init");
    // The co_return is what makes this body a coroutine; without it the function would have to
    // return a Routine by other means.
    co_return;
  }
  engine::Routine OnGameStart() override {
    gTrace.push_back("game start");
    co_await engine::NextFrame{};
    gTrace.push_back("game started");
  }
};

class AppEngineTest : public frametest::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    gTrace.clear();
  }
  frametest::LogCapture log;
  engine::Runtime rt;
};

TEST_F(AppEngineTest, StartUpRunsTheStepsAndModulesStrictlyInOrder) {
  // The first module takes longer than the second, so running them side by side would put "b end"
  // before "a end" in the trace.
  SlowModule a("a", 2), b("b", 1);
  Entry entry;
  engine::GameObject* obj = engine::GameObject::Create("root");
  AppEngine* engine = AppEngine::New(obj, &entry, {&a, &b});
  EXPECT_EQ(AppEngine::EngineInstance(), engine);
  EXPECT_TRUE(gTrace.empty()) << "the first step waits one frame";
  // The waits visible here add up to five frames: one before the first step, two in a, one in b
  // and one in the game start.
  rt.RunFrames(10);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"before init", "a begin", "a end", "b begin", "b end", "game start",
                                              "game started"}));
  EXPECT_TRUE(engine->IsBeforeInit && engine->IsOnInit && engine->IsStartGame && engine->IsInited);
}

TEST_F(AppEngineTest, WithoutAnEntryOnlyTheModulesRun) {
  SlowModule a("a", 0);
  AppEngine* engine = AppEngine::New(engine::GameObject::Create("root"), {&a});
  rt.RunFrames(4);
  EXPECT_EQ(gTrace, (std::vector<std::string>{"a begin", "a end"}));
  EXPECT_TRUE(engine->IsInited);
}

TEST_F(AppEngineTest, MisuseIsReported) {
  EXPECT_THROW(AppEngine::New(nullptr, {}), AssertFailed);
  // The lines are cleared after this check so that the count at the end of the test starts from
  // zero.
  EXPECT_EQ(log.Count("[ERROR]Assert Failed! "), 1);
  log.lines.clear();

  engine::GameObject* obj = engine::GameObject::Create("root");
  AppEngine::New(obj, {});
  AppEngine* second = obj->AddComponent<AppEngine>();  // not made through New
  EXPECT_EQ(log.Count("Duplicated Instance Engine!!!"), 1);
  // The later component takes over as the instance even though it is reported as a duplicate.
  EXPECT_EQ(AppEngine::EngineInstance(), second);
  rt.RunFrames(1);
  // This assertion is logged but its exception does not come out of RunFrames, unlike the throw
  // from New above.
  EXPECT_EQ(log.Count("[ERROR]Assert Failed! "), 1);
}

TEST_F(AppEngineTest, FrameRateOverlayShowsMemoryAndRateEveryThirtiethFrame) {
  AppEngine* engine = AppEngine::New(engine::GameObject::Create("root"), {});
  engine->ShowFps = true;
  rt.RunFrames(1);
  engine::GameObject* text = engine::GameObject::FindByPath("__FPSCanvas__/FPSText");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->RectSize(), (engine::Vec2{400, 100}));
  EXPECT_EQ(text->Pivot(), (engine::Vec2{0, 1}));
  // Positions are measured from the canvas centre: half of 1280 to the left and half of 720 up.
  EXPECT_EQ(text->LocalPosition().x, -640) << "in the top-left corner of the 1280 x 720 canvas";
  EXPECT_EQ(text->LocalPosition().y, 360);
  ASSERT_NE(AppEngine::RenderWatcher(), nullptr);
  const std::string first = AppEngine::RenderWatcher()->CacheText()->GetText();
  // Searching backwards from position 0 can match only at the start, so this is a prefix check.
  EXPECT_EQ(first.rfind("Memory: ", 0), 0u) << first;
  EXPECT_NE(first.find("KB\nFPS: "), std::string::npos) << first;
  rt.RunFrames(28);  // frames 2..29 keep the cached text
  EXPECT_EQ(AppEngine::RenderWatcher()->CacheText()->GetText(), first);
  rt.RunFrames(1);  // frame 30 recomputes: the smoothed rate climbs towards 30
  EXPECT_GT(AppEngine::RenderWatcher()->Value(), 1.5f);
  engine->ShowFps = false;
  rt.RunFrames(1);
  EXPECT_EQ(AppEngine::RenderWatcher()->CacheText()->GetText(), "");
}

}  // namespace
}  // namespace avg
