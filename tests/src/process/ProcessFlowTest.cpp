#include <gtest/gtest.h>
#include <stdlib.h>

#include <any>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/SdkStandIn.h"
#include "src/core/AppEngine.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/core/ProcessManager.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/processes/ProcessGameWorld.h"
#include "src/frame/processes/ProcessHomeWorld.h"
#include "src/frame/processes/ProcessLogo.h"
#include "src/frame/processes/ProcessPlayOPMovie.h"
#include "src/frame/processes/ProcessPreload.h"
#include "src/frame/processes/ProcessTransfer.h"
#include "src/frame/sdk/SDKCallbackListener.h"
#include "src/frame/sdk/SDKCenter.h"
#include "src/frame/sdk/SDKManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameGlobalData.h"
#include "tests/support/TestSupport.h"

namespace avg {

using testsupport::LogCapture;
namespace {

using P = ENUM_PROCESSTYPE;
using Strings = std::vector<std::string>;

// The registry's object with the SDK components (answered by the desktop
// stand-in), the game data's run-time globals, and "GameComponents" with the
// process component: the road of the processes alone. With no main scene
// there are no forms, movie player or music (the movie is skipped); what the
// player sees on the same road is the start-up road test's.
class ProcessFlowTest : public ::testing::Test {
 protected:
  std::string root;
  std::unique_ptr<engine::Runtime> rt;
  engine::SdkStandIn& sdk = engine::SdkStandIn::Instance();
  // Both pointers are borrowed from objects that SetUp builds, so they must be read again through
  // the fixture after a TearDown and SetUp pair and not kept in a local across it.
  ProcessComponent* process = nullptr;
  GameGlobalData* globals = nullptr;

  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "avg-process-XXXXXX").string();
    // mkdtemp writes the chosen name over the six X's in place, which is why it gets the string's
    // own buffer. It returns null on failure, and the assertion then leaves SetUp before root is
    // set.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root = tmpl;
    engine::Paths::SetPersistentDataPath(root);
    engine::Paths::SetResourcesPath(AVG_RESOURCES_DIR);
    engine::PlayerPrefs::Open(root + "/prefs.json");
    AppEngine::PreloadConfigs(true);
    rt = std::make_unique<engine::Runtime>();
    engine::GameObject* game = engine::GameObject::Create("Game");
    game->AddComponent<SDKCenter>();
    game->AddComponent<SDKCallbackListener>();
    GameDataSystem* data = GameFrameEntry::GetModule<GameDataSystem>();
    data->InitMainData();
    globals = data->GameGlobalData();
    engine::GameObject* components = engine::GameObject::Create("GameComponents", game);
    process = components->AddComponent<ProcessComponent>();
  }
  void TearDown() override {
    rt.reset();  // the SDK stand-in's answers and calls end with the run
    GameFrameEntry::OnDispose();  // no main scene here to empty the module list
    engine::PlayerPrefs::Close();
    engine::Paths::Reset();
    std::error_code ec;
    // The overload with an error code does not throw on a file system error, so a folder that
    // cannot be removed does not fail the test.
    std::filesystem::remove_all(root, ec);
  }
  template <typename T>
  T* Get(P type) {
    // The cast gives null both for a process that is not registered and for one of another class.
    // Most callers dereference the result directly, so a wrong pairing of T and type crashes
    // instead of failing an expectation.
    return dynamic_cast<T*>(process->GetProcess(T_(type)));
  }
  static int T_(P type) { return static_cast<int>(type); }
  int Calls(const std::string& method) const {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise. The count runs from the last ClearCalls,
    // so tests that expect an exact number clear the calls first.
    for (const auto& call : sdk.Calls()) n += call.method == method;
    return n;
  }
  // Logo to the login, the way the logo form and the preload queue end them
  // (the movie is skipped).
  void ToLogin() {
    process->Run();
    process->ChangeProcess(T_(P::PreLoad));
    Get<ProcessPreload>(P::PreLoad)->ClosePreLoadView();
  }
  void ToTitle() {
    ToLogin();
    // The frame delivers whatever answer was set. With a failure the flow is still at the login
    // afterwards, so callers that need the title must leave the answer at success.
    rt->RunFrames(1);  // the stand-in answers the login
  }
};

TEST_F(ProcessFlowTest, RegistersTheEightProcessesInOrderAllDisabled) {
  const std::vector<P> order = {P::Logo, P::PreLoad, P::PlayOPMovie, P::SDKLogin,
                                P::TransferReturn, P::HomeWorld, P::DramaWorld, P::Transfer};
  const auto* manager = GameFrameEntry::GetModule<ProcessManager>();
  for (size_t i = 0; i < order.size(); ++i) {
    SCOPED_TRACE(i);
    auto* p = dynamic_cast<ProcessBase*>(manager->GetProcess(T_(order[i])));
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->Enabled()) << "a process is enabled only while current";
    EXPECT_EQ(&p->Owner(), &process->Owner());
  }
  // Launch and PreLoading are values of the enum with no process behind them, and asking for them
  // gives null.
  EXPECT_EQ(process->GetProcess(T_(P::Launch)), nullptr);
  EXPECT_EQ(process->GetProcess(T_(P::PreLoading)), nullptr);
  EXPECT_EQ(process->CurrentProcessType(), T_(P::Logo)) << "the logo holds the first position before it is entered";
  EXPECT_EQ(process->ProcessGameWorld(), nullptr);
  // Adding a class a second time must hand back the registered component, not a second one
  // competing for the same type.
  EXPECT_EQ(process->AddProcess<ProcessTransfer>(), Get<ProcessTransfer>(P::Transfer)) << "already there";
}

TEST_F(ProcessFlowTest, NoManagerMeansNoCurrentProcess) {
  // This empties the module list while the component lives on, so its calls below have to cope
  // without a manager. TearDown disposes once more, so a repeated dispose has to work too.
  GameFrameEntry::OnDispose();
  EXPECT_EQ(process->CurrentProcessType(), T_(P::None));
  EXPECT_EQ(process->CurrentProcess(), nullptr);
  process->ChangeProcess(T_(P::HomeWorld));  // nothing to change
  process->Run();
}

TEST_F(ProcessFlowTest, TheNormalRoadFromTheLogoToTheTitle) {
  process->Run();
  EXPECT_TRUE(Get<ProcessLogo>(P::Logo)->Enabled());
  EXPECT_FALSE(Get<ProcessLogo>(P::Logo)->UserData().has_value()) << "the logo is entered with no data";
  process->ChangeProcess(T_(P::PreLoad));
  EXPECT_EQ(process->CurrentProcessType(), T_(P::PreLoad));
  // Leaving the logo takes it out of the lookup at once. The component itself is checked further
  // down, after frames have run, because destruction waits for the end of a frame.
  EXPECT_EQ(process->GetProcess(T_(P::Logo)), nullptr) << "the logo is gone once left";
  auto* preload = Get<ProcessPreload>(P::PreLoad);
  // Searching backwards from position 0 can match at the very start and nowhere else, so a result
  // of 0 means the name begins with the prefix.
  EXPECT_EQ(preload->PreloadUIType().rfind("uipreload_", 0), 0u) << "one of the loading forms, chosen at random";
  // Clearing here makes the counts below start at the end of the preload: one login from entering
  // the login process, and later one init from the title.
  sdk.ClearCalls();
  LogCapture log;
  preload->ClosePreLoadView();
  EXPECT_EQ(log.Count("usm/op.usm is skipped"), 1) << "no movie player here";
  EXPECT_EQ(process->CurrentProcessType(), T_(P::SDKLogin));
  EXPECT_EQ(process->GetProcess(T_(P::PreLoad)), nullptr);
  EXPECT_EQ(Calls("login"), 1);
  rt->RunFrames(1);
  EXPECT_EQ(process->CurrentProcessType(), T_(P::HomeWorld)) << "the login answer goes to the title";
  EXPECT_EQ(Calls("init"), 1) << "the title initialises the SDK again";
  EXPECT_TRUE(globals->IsPlayBGMInHome);
  rt->RunFrames(1);
  EXPECT_EQ(process->Owner().GetComponent<ProcessLogo>(), nullptr) << "destroyed at the end of its frame";
  EXPECT_EQ(process->Owner().GetComponent<ProcessPreload>(), nullptr);
  // Neither process exists any more, so there is nothing to enter. The title must stay current and
  // must not be left before the target is known to exist.
  process->ChangeProcess(T_(P::PreLoad));
  process->ChangeProcess(T_(P::Logo));
  EXPECT_EQ(process->CurrentProcessType(), T_(P::HomeWorld)) << "changes to the destroyed ones do nothing";
}

TEST_F(ProcessFlowTest, ChangingToTheLoginWhileInItAsksNothingButTheRetryCodeAsksAgain) {
  // The answer is set before ToLogin because that is where the first login is asked.
  sdk.SetAnswer(engine::SdkAnswer::Retry);  // the stand-in answers the first login with 500
  ToLogin();
  sdk.ClearCalls();
  process->ChangeProcess(T_(P::SDKLogin));
  EXPECT_EQ(Calls("login"), 0);
  // No frame has run yet, so the first login is still unanswered here. The test passes because an
  // answer is fixed when the login is asked: the first stays a retry and the switch reaches just
  // the second.
  sdk.SetAnswer(engine::SdkAnswer::Success);  // and the next one with success
  rt->RunFrames(1);
  EXPECT_EQ(process->CurrentProcessType(), T_(P::SDKLogin)) << "TransferReturn goes back to the login at once";
  // The one call comes from the round trip within the frame: the retry answer leads to
  // TransferReturn, which goes back to the login, and entering the login asks again.
  EXPECT_EQ(Calls("login"), 1);
  EXPECT_FALSE(Get<ProcessBase>(P::TransferReturn)->Enabled());
  rt->RunFrames(1);
  EXPECT_EQ(process->CurrentProcessType(), T_(P::HomeWorld));
}

TEST_F(ProcessFlowTest, AFailedLoginStaysInTheLogin) {
  sdk.SetAnswer(engine::SdkAnswer::Failure);
  ToTitle();
  EXPECT_EQ(process->CurrentProcessType(), T_(P::SDKLogin));
}

TEST_F(ProcessFlowTest, TheTransferRecordTravelsFromTheTitleToTheStory) {
  ToTitle();
  auto* home = Get<ProcessHomeWorld>(P::HomeWorld);
  auto* transfer = Get<ProcessTransfer>(P::Transfer);
  auto* drama = Get<ProcessGameWorld>(P::DramaWorld);
  // The value is wrapped as a std::string on purpose. any_cast needs the exact type, so a plain
  // literal would be stored as a char pointer and the casts below would throw.
  home->SetUserData(std::string("record"));
  process->ChangeProcess(T_(P::Transfer));
  EXPECT_FALSE(home->UserData().has_value()) << "the title keeps nothing";
  EXPECT_FALSE(home->Enabled());
  ASSERT_TRUE(transfer->UserData().has_value());
  EXPECT_EQ(std::any_cast<std::string>(transfer->UserData()), "record");
  EXPECT_TRUE(transfer->Enabled());
  process->ChangeProcess(T_(P::DramaWorld));
  ASSERT_TRUE(drama->UserData().has_value());
  EXPECT_EQ(std::any_cast<std::string>(drama->UserData()), "record");
  EXPECT_EQ(process->ProcessGameWorld(), drama);
}

TEST_F(ProcessFlowTest, TheTitleMarksItsMusicAndTheStoryTakesTheMarkOff) {
  struct Case {
    std::string what;
    std::vector<P> changes;  // after reaching the title
  };
  // The second row enters the story twice with no title between, so the mark has to stay off. In
  // the third the title sets it again and the second entry has to take it off again.
  const std::vector<Case> cases = {
      {"from the title", {P::Transfer, P::DramaWorld}},
      {"twice without the title between", {P::Transfer, P::DramaWorld, P::Transfer, P::DramaWorld}},
      {"back to the title and in again", {P::Transfer, P::DramaWorld, P::HomeWorld, P::Transfer, P::DramaWorld}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The framework has already run SetUp once and runs TearDown after the body, so this order
    // keeps the pairs balanced and gives each row a fresh run. globals points to a new object
    // afterwards.
    TearDown();
    SetUp();
    ToTitle();
    EXPECT_TRUE(globals->IsPlayBGMInHome);
    for (P type : c.changes) process->ChangeProcess(T_(type));
    EXPECT_EQ(process->CurrentProcessType(), T_(P::DramaWorld));
    EXPECT_FALSE(globals->IsPlayBGMInHome);
  }
}

TEST_F(ProcessFlowTest, WithoutAMoviePlayerTheMovieIsSkipped) {
  LogCapture log;
  process->Run();
  process->ChangeProcess(T_(P::PreLoad));
  Get<ProcessPreload>(P::PreLoad)->ClosePreLoadView();
  EXPECT_EQ(process->CurrentProcessType(), T_(P::SDKLogin));
  EXPECT_EQ(log.Count("usm/op.usm is skipped"), 1);
}

TEST_F(ProcessFlowTest, AMovieThatEndsAfterTheFlowMovedOnChangesNothing) {
  ToLogin();
  // No frame has run since the login was asked, so the flow leaves the login with its answer still
  // outstanding.
  process->ChangeProcess(T_(P::HomeWorld));
  sdk.ClearCalls();
  // The movie process is not the current one here. Its end may move the flow on to the login just
  // while it is current, otherwise a late callback would pull the player out of the title.
  Get<ProcessPlayOPMovie>(P::PlayOPMovie)->OnMovieComplete();  // what the movie's end calls
  EXPECT_EQ(process->CurrentProcessType(), T_(P::HomeWorld));
  EXPECT_EQ(Calls("login"), 0);
}

TEST_F(ProcessFlowTest, WithoutAPreloadQueueThePreloadSaysSo) {
  LogCapture log;
  process->Run();
  process->ChangeProcess(T_(P::PreLoad));
  EXPECT_EQ(log.Count("no start-up preload queue"), 1);
  // The missing queue is reported, but the process does not move on by itself. It waits until
  // something closes the preload view.
  EXPECT_EQ(process->CurrentProcessType(), T_(P::PreLoad));
}

TEST_F(ProcessFlowTest, EndingTheFrameLeavesTheCurrentProcess) {
  ToTitle();
  auto* home = Get<ProcessHomeWorld>(P::HomeWorld);
  home->SetUserData(std::string("record"));
  // The component hangs on its game object and not on the module list, so home can still be read
  // after the dispose. Disposing must leave the current process like a normal change does, which
  // disables it and drops its data.
  GameFrameEntry::OnDispose();
  EXPECT_FALSE(home->Enabled());
  EXPECT_FALSE(home->UserData().has_value());
}

}  // namespace
}  // namespace avg
