#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "CommonFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdkStandIn.h"
#include "src/frame/sdk/SDKCallbackListener.h"
#include "src/frame/sdk/SDKCenter.h"
#include "src/frame/sdk/SDKManager.h"

namespace commontest {
namespace {

using avg::ENUM_PROCESSTYPE;
using engine::SdkAnswer;
using Strings = std::vector<std::string>;

// The registry's object with the SDK components, the SDK manager, and a
// stand-in for the process flow: TransferReturn enters SDKLogin at once,
// which asks for a login; the confirm dialog is a list of pending retries.
class SDKBridgeTest : public CommonTest {
 protected:
  engine::Runtime rt;
  // One instance is shared by all tests, so its calls and answers are reset before and after each.
  engine::SdkStandIn& sdk = engine::SdkStandIn::Instance();
  avg::SDKCallbackListener* listener = nullptr;
  avg::SDKManager* manager = nullptr;
  std::vector<ENUM_PROCESSTYPE> changes;
  Strings dialogs;
  // Runs parallel to dialogs: each error adds one text and one retry.
  std::vector<std::function<void()>> retries;

  void SetUp() override {
    CommonTest::SetUp();
    sdk.Reset();
    // The name matters: the SDK sends its answers to an object by name, and the init test expects
    // "Game" as the receiver.
    engine::GameObject* game = engine::GameObject::Create("Game");
    game->AddComponent<avg::SDKCenter>();
    listener = game->AddComponent<avg::SDKCallbackListener>();
    manager = avg::GameFrameEntry::GetModule<avg::SDKManager>();
    manager->changeProcess = [this](ENUM_PROCESSTYPE type) {
      changes.push_back(type);
      // Logs in at once, inside the callback, so a test sees the second login call before another
      // frame is run.
      if (type == ENUM_PROCESSTYPE::TransferReturn) manager->Login();
    };
    manager->loginFailed = [this](const std::string& message, std::function<void()> retry) {
      dialogs.push_back(message);
      retries.push_back(std::move(retry));
    };
    // Leaves an "init" in the recorded calls, which is why tests that compare whole call lists
    // clear them first.
    manager->SDKInit();
  }
  void TearDown() override {
    sdk.Reset();
    CommonTest::TearDown();
  }
  Strings Methods() const {
    Strings out;
    for (const auto& call : sdk.Calls()) out.push_back(call.method);
    return out;
  }
  // Logs in through the stand-in with `answer` and lets the answer arrive.
  void LoginAnswered(SdkAnswer answer) {
    // The answer must be chosen before the login. It arrives during the frame, not within Login
    // itself.
    sdk.SetAnswer(answer);
    manager->Login();
    rt.RunFrames(1);
  }
};

TEST_F(SDKBridgeTest, InitSendsTheConfiguredSettingsWithTheDebugFlag) {
  // Stops here if nothing was sent, as the next lines index the first call.
  ASSERT_FALSE(sdk.Calls().empty());
  EXPECT_EQ(sdk.Calls()[0].method, "init");
  EXPECT_EQ(sdk.Calls()[0].args, (Strings{"true", "1000", "2000", "1", "desktop-app-key", "Desktop"}));
  EXPECT_EQ(sdk.ReceiverObject(), "Game");
  EXPECT_EQ(sdk.ReceiverMethod(), "Z3DCallback");

  LogCapture log;
  manager->SDKInit();
  EXPECT_EQ(log.Count("SecretKey"), 0) << "the secret key is not asked for";
  // The first "init" comes from SetUp, the second from the call above; a repeated init is not
  // skipped.
  EXPECT_EQ(Methods(), (Strings{"init", "init"})) << "every init reads and sends again";
}

// The first login finds no role preferences, so it stores id 100000 and name 200000 and registers
// them. The second finds them and only notifies the zone. Note the order of the arguments: the
// name comes before the id in both calls.
TEST_F(SDKBridgeTest, FirstLoginCreatesTheRoleAndLaterLoginsOnlyNotifyTheZone) {
  sdk.ClearCalls();
  LoginAnswered(SdkAnswer::Success);
  EXPECT_EQ(changes, (std::vector<ENUM_PROCESSTYPE>{ENUM_PROCESSTYPE::HomeWorld}));
  EXPECT_EQ(manager->accessKey, "desktop-access-key-1");
  EXPECT_EQ(engine::PlayerPrefs::GetString("roleID"), "100000");
  EXPECT_EQ(engine::PlayerPrefs::GetString("roleName"), "200000");
  ASSERT_EQ(Methods(), (Strings{"login", "createRole", "notifyZone"}));
  EXPECT_EQ(sdk.Calls()[1].args, (Strings{"200000", "100000"}));
  EXPECT_EQ(sdk.Calls()[2].args, (Strings{"1", "Desktop", "200000", "100000"}));

  sdk.ClearCalls();
  LoginAnswered(SdkAnswer::Success);
  // The number at the end of the key rises with each login, so a new value proves that the old key
  // was replaced.
  EXPECT_EQ(manager->accessKey, "desktop-access-key-2");
  EXPECT_EQ(Methods(), (Strings{"login", "notifyZone"}));
  EXPECT_TRUE(dialogs.empty());
}

// Type and result may be numbers or numeric text, even with a leading blank as in " 10010". The
// access key is stricter: the number 7 counts as no key. Result 500 goes back to the transfer step
// without a dialog, and other types or unreadable JSON are ignored. For an error, errormsg is
// shown when given (999 shows "busy"), else a text naming the result (201).
TEST_F(SDKBridgeTest, AnswersByCallbackTypeAndResult) {
  using P = ENUM_PROCESSTYPE;
  struct Case {
    std::string json;
    std::vector<P> changes;
    std::string dialog;  // "" when no error is shown
    std::string accessKey;
  };
  const std::vector<Case> cases = {
      {R"({"callbackType":1003,"result":10010,"accessKey":"k1"})", {P::HomeWorld}, "", "k1"},
      {R"({"callbackType":"1003","result":10010,"accessKey":"k2"})", {P::HomeWorld}, "", "k2"},
      {R"({"callbackType":1003,"result":" 10010","accessKey":"k3"})", {P::HomeWorld}, "", "k3"},
      {R"({"callbackType":1003,"result":500})", {P::TransferReturn}, "", ""},
      {R"({"callbackType":1003,"result":"500"})", {P::TransferReturn}, "", ""},
      {R"({"callbackType":1004,"result":10010,"accessKey":"k"})", {}, "", ""},
      {R"({"callbackType":"login","result":10010,"accessKey":"k"})", {}, "", ""},
      {R"({"result":10010,"accessKey":"k"})", {}, "", ""},
      {R"(not json)", {}, "", ""},
      {R"([1003, 10010])", {}, "", ""},
      // A success without an access key is no login.
      {R"({"callbackType":1003,"result":10010})", {}, "the login answer carries no access key", ""},
      {R"({"callbackType":1003,"result":10010,"accessKey":""})", {}, "the login answer carries no access key", ""},
      {R"({"callbackType":1003,"result":10010,"accessKey":7})", {}, "the login answer carries no access key", ""},
      {R"({"callbackType":1003,"result":300,"errormsg":"refused"})", {}, "refused", ""},
      // 200 only acknowledges: nothing changes, nothing is shown.
      {R"({"callbackType":1003,"result":200})", {}, "", ""},
      {R"({"callbackType":1003,"result":"200","errormsg":"busy"})", {}, "", ""},
      // Any other result would leave the login waiting for good: it is an error.
      {R"({"callbackType":1003,"result":201})", {}, "unknown login result 201", ""},
      {R"({"callbackType":1003,"result":999,"errormsg":"busy"})", {}, "busy", ""},
      {R"({"callbackType":1003})", {}, "the login answer carries no result", ""},
      {R"({"callbackType":1003,"result":"ten"})", {}, "the login answer carries no result", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    changes.clear();
    dialogs.clear();
    retries.clear();
    // Cleared as well, so a key left by an earlier success cannot pass for one set by this case.
    manager->accessKey.clear();
    // No frame is run in this loop, so a login started by TransferReturn stays unanswered and
    // cannot add changes to a later case.
    listener->Z3DCallback(c.json);
    EXPECT_EQ(changes, c.changes);
    // An empty text in the table means that no dialog may appear, not a dialog with empty text.
    if (c.dialog.empty()) {
      EXPECT_TRUE(dialogs.empty());
    } else {
      EXPECT_EQ(dialogs, Strings{c.dialog});
    }
    EXPECT_EQ(manager->accessKey, c.accessKey);
  }
}

TEST_F(SDKBridgeTest, ALoginErrorIsLoggedAndShownAndConfirmingLogsInAgainThroughTransferReturn) {
  sdk.ClearCalls();
  LogCapture log;
  LoginAnswered(SdkAnswer::Failure);
  EXPECT_EQ(log.Count("SDKError|ErrorFunc:Login|ErrorMsg:login refused by the desktop SDK stand-in"), 1);
  ASSERT_EQ(dialogs, Strings{"login refused by the desktop SDK stand-in"});
  EXPECT_TRUE(changes.empty()) << "the game waits for the player";
  EXPECT_EQ(Methods(), Strings{"login"});

  // Set before confirming, because the retry starts its login at once and would otherwise be
  // refused again.
  sdk.SetAnswer(SdkAnswer::Success);
  retries[0]();
  EXPECT_EQ(changes, (std::vector<ENUM_PROCESSTYPE>{ENUM_PROCESSTYPE::TransferReturn}));
  EXPECT_EQ(Methods(), (Strings{"login", "login"}));
  // The same retry is called twice on purpose, as a double confirmation would; the second call
  // must start nothing.
  retries[0]();
  EXPECT_EQ(Methods(), (Strings{"login", "login"})) << "one confirmation, one new attempt";

  // The answer to the second login arrives only now and leads on to HomeWorld.
  rt.RunFrames(1);
  EXPECT_EQ(changes, (std::vector<ENUM_PROCESSTYPE>{ENUM_PROCESSTYPE::TransferReturn, ENUM_PROCESSTYPE::HomeWorld}));
  EXPECT_EQ(dialogs.size(), 1u);
}

TEST_F(SDKBridgeTest, TheRetryAnswerAsksAgainThroughTransferReturn) {
  // The SDK asks for one more attempt, then takes it.
  auto flow = manager->changeProcess;
  // Wraps the fixture's handler, kept in flow, to switch the answer to Success before the new
  // login goes out. Without the switch each frame would bring another Retry.
  manager->changeProcess = [this, flow](ENUM_PROCESSTYPE type) {
    sdk.SetAnswer(SdkAnswer::Success);
    flow(type);
  };
  sdk.ClearCalls();
  LoginAnswered(SdkAnswer::Retry);
  // LoginAnswered ran one frame: it brought the Retry answer and sent the second login, whose own
  // answer needs the next frame.
  EXPECT_EQ(changes, (std::vector<ENUM_PROCESSTYPE>{ENUM_PROCESSTYPE::TransferReturn}));
  EXPECT_EQ(Methods(), (Strings{"login", "login"}));
  rt.RunFrames(1);
  EXPECT_EQ(changes.back(), ENUM_PROCESSTYPE::HomeWorld);
  EXPECT_TRUE(dialogs.empty());
}

TEST_F(SDKBridgeTest, WithoutTheFlowConnectedAnswersAreLoggedAndNothingBreaks) {
  // Both hooks may be empty; the manager must check them before calling.
  manager->changeProcess = nullptr;
  manager->loginFailed = nullptr;
  LogCapture log;
  LoginAnswered(SdkAnswer::Failure);
  EXPECT_EQ(log.Count("SDKError|ErrorFunc:Login|ErrorMsg:"), 1);
  LoginAnswered(SdkAnswer::Success);
  EXPECT_EQ(log.Count("no process flow connected"), 1);
  EXPECT_EQ(manager->accessKey, "desktop-access-key-2");
}

TEST_F(SDKBridgeTest, ByDefaultALoginErrorGoesToTheConfirmDialogWhichNeedsTheRegistry) {
  // The dialog's own tests (dialog_tests) follow the question on the main scene.
  avg::SDKManager fresh;
  // Made outside the module registry, with its hooks untouched, to see the default one.
  ASSERT_TRUE(fresh.loginFailed) << "connected from the start";
  LogCapture log;
  fresh.OnLoginError("refused");
  EXPECT_EQ(log.Count("SDKError|ErrorFunc:Login|ErrorMsg:refused"), 1);
  EXPECT_EQ(log.Count("no confirm dialog to show the login error"), 1) << "no registry here";
  // The one call is the init from SetUp.
  EXPECT_TRUE(sdk.Calls().size() == 1u && sdk.Calls()[0].method == "init") << "nothing is retried by itself";
}

TEST_F(SDKBridgeTest, ARetryAfterTheFrameEndedDoesNothing) {
  LoginAnswered(SdkAnswer::Failure);
  ASSERT_EQ(retries.size(), 1u);
  // Ends the modules while a retry is still held, as when a dialog outlives the game. The retry
  // must notice this and not reach for the disposed manager. TearDown calls OnDispose once more,
  // so a second call has to be harmless.
  avg::GameFrameEntry::OnDispose();
  sdk.ClearCalls();
  retries[0]();
  EXPECT_TRUE(sdk.Calls().empty());
  EXPECT_TRUE(changes.empty());
}

TEST_F(SDKBridgeTest, ToastIsSentAsItsText) {
  sdk.ClearCalls();
  // Goes through the SDKCenter component that SetUp added, which Instance finds.
  avg::SDKCenter::Instance()->ShowToast("hello");
  ASSERT_EQ(Methods(), Strings{"showToast"});
  EXPECT_EQ(sdk.Calls()[0].args, Strings{"hello"});
}

}  // namespace
}  // namespace commontest
