// The flow's process classes the game never registers: each one's entering
// step does what it says (the launch keeps its data; the pre-loading bar
// fills in ten one-second steps and then goes to the title; a scene-loading
// process loads its scenes one after another and then builds its world).
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Slider.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/ProcessManager.h"
#include "src/frame/processes/ProcessLaunch.h"
#include "src/frame/processes/ProcessLoadScene.h"
#include "src/frame/processes/ProcessPreLoading.h"

namespace avg {
namespace {

using P = ENUM_PROCESSTYPE;

// Stands for the title: counts its entries.
class TitleProcess : public ProcessBase {
 public:
  int ProcessType() const override { return static_cast<int>(P::HomeWorld); }
  void OnEnter(std::any data) override {
    // The base step still runs, so the count is added on top of the normal entry; data is moved on
    // and must not be read afterwards.
    ProcessBase::OnEnter(std::move(data));
    ++entries;
  }
  int entries = 0;
};

// Records the order in which the base class calls its three hooks, so a test can compare the whole
// sequence at once.
class World : public ProcessBaseWorld {
 public:
  int ProcessType() const override { return 99; }
  std::vector<std::string> trace;
  std::vector<std::string> scenesSeen;

 protected:
  void OnPreloadFinished() override { trace.push_back("preload finished"); }
  void OnBuildWorld() override {
    trace.push_back("build");
    // Scene names are copied at build time, so scenesSeen shows what was loaded at that moment and
    // not what is loaded when the test checks.
    if (engine::Runtime* rt = engine::Runtime::Current())
      for (engine::Scene* s : rt->LoadedScenes()) scenesSeen.push_back(s->Name());
  }
  void BuildWorldFinished() override { trace.push_back("built"); }
};

class UnregisteredProcessTest : public ::testing::Test {
 protected:
  UnregisteredProcessTest() {
    // Modules are reached through static calls, so they are disposed of both before and after each
    // test to keep one test's manager out of the next.
    GameFrameEntry::OnDispose();
    rt = std::make_unique<engine::Runtime>();
    // At ten frames a second, RunFrames(10) stands for one second and RunFrames(5) for half of
    // one.
    rt->SetTargetFrameRate(10);
  }
  ~UnregisteredProcessTest() override {
    // The runtime is released first, so both OnDispose calls happen while this fixture holds no
    // runtime.
    rt.reset();
    GameFrameEntry::OnDispose();
  }
  std::unique_ptr<engine::Runtime> rt;
};

TEST_F(UnregisteredProcessTest, TheLaunchKeepsItsDataAndGoesWhenLeft) {
  auto* launch = engine::GameObject::Create("launch")->AddComponent<ProcessLaunch>();
  EXPECT_FALSE(launch->Enabled());
  // The explicit std::string matters: a bare literal would be stored in the std::any as const
  // char*, and the any_cast below would throw.
  launch->OnEnter(std::string("data"));
  EXPECT_TRUE(launch->Enabled());
  EXPECT_EQ(std::any_cast<std::string>(launch->UserData()), "data");
  EXPECT_EQ(launch->ProcessType(), static_cast<int>(P::Launch));
  EXPECT_TRUE(launch->IsAutoDestroy());
}

TEST_F(UnregisteredProcessTest, ThePreLoadingBarFillsTenStepsASecondApartThenTheTitleComes) {
  engine::GameObject* root = engine::GameObject::Create("Game");
  engine::GameObject* canvas = engine::GameObject::Create("AVGCanvas", root);
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* front = engine::GameObject::Create("FrontCanvas", canvas);
  engine::GameObject* loading = engine::GameObject::Create("UILoading", front);
  auto* slider = engine::GameObject::Create("Slider", loading)->AddComponent<engine::Slider>();
  // Hidden beforehand, so that finding it active after Run proves the process showed it.
  loading->SetActive(false);
  // The raw pointer can't be used to ask whether the object is gone; this reference reads as null
  // once it is.
  engine::Ref<engine::GameObject> loadingRef(loading);

  ProcessManager* manager = GameFrameEntry::GetModule<ProcessManager>();
  auto* preLoading = engine::GameObject::Create("process", root)->AddComponent<ProcessPreLoading>();
  auto* title = engine::GameObject::Create("title", root)->AddComponent<TitleProcess>();
  manager->AddProcess(preLoading);
  manager->AddProcess(title);
  manager->Run();
  EXPECT_TRUE(loading->ActiveSelf()) << "the loading object is shown";
  EXPECT_EQ(slider->MinValue(), 1);
  EXPECT_EQ(slider->MaxValue(), ProcessPreLoading::kSteps);
  // Looked at halfway through each second, at ten frames a second.
  std::vector<float> values;
  // The half-second offset keeps each reading away from the frame on which the value changes.
  rt->RunFrames(5);
  // Pass 0 reads at frame 5 (0.5 s) and expects 1; pass 9 reads at frame 95 (9.5 s) and expects
  // 10. The last RunFrames ends at frame 105 (10.5 s), past the switch to the title.
  for (int second = 0; second < 10; ++second) {
    values.push_back(slider->Value());
    EXPECT_EQ(title->entries, 0);
    rt->RunFrames(10);
  }
  EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(title->entries, 1) << "a second after 10 the title comes";
  rt->RunFrames(1);
  EXPECT_EQ(loadingRef.Get(), nullptr) << "and the loading object goes";
}

TEST_F(UnregisteredProcessTest, AWorldLoadsItsScenesOneAfterAnotherThenBuildsItself) {
  std::vector<std::string> built;
  // name is captured by value because the loop variable changes; built is captured by reference,
  // so the scenes must load before this test body ends.
  for (const char* name : {"first", "second"})
    rt->RegisterScene(name, [name, &built](engine::Scene&) { built.push_back(name); });
  auto* world = engine::GameObject::Create("world")->AddComponent<World>();
  world->OnEnter({});
  EXPECT_EQ(world->trace, (std::vector<std::string>{"preload finished", "build", "built"}))
      << "with no scenes to load the world is built at once";

  engine::GameObject* keeper = engine::GameObject::Create("keeper");
  // The loader has to outlive the scene change it starts, so its object is kept across loads.
  keeper->DontDestroyOnLoad();
  auto* loader = keeper->AddComponent<World>();
  loader->m_loadScenes = {"first", "", "second"};
  loader->OnEnter({});
  EXPECT_TRUE(loader->trace.empty()) << "the loads begin a frame later";
  // The limit of 30 frames makes a load that never finishes fail in the checks below instead of
  // hanging the test.
  for (int i = 0; i < 30 && loader->trace.empty(); ++i) rt->RunFrames(1);
  EXPECT_EQ(built, (std::vector<std::string>{"first", "second"})) << "the empty name counts as loaded";
  EXPECT_EQ(loader->trace, (std::vector<std::string>{"preload finished", "build", "built"}));
  std::vector<std::string> scenes = loader->scenesSeen;
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "first"), scenes.end()) << "the second was added to the first";
  EXPECT_NE(std::find(scenes.begin(), scenes.end(), "second"), scenes.end());
}

}  // namespace
}  // namespace avg
