#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommonFixture.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SdkStandIn.h"
#include "src/frame/sdk/BrivoCallbackListerner.h"
#include "src/frame/sdk/inert/IosBrivoSdk.h"
#include "src/frame/sdk/SDKManager.h"
#include "src/frame/sdk/Z3DForAndroid.h"

namespace commontest {
namespace {

using avg::ENUM_PROCESSTYPE;
using Strings = std::vector<std::string>;

class OlderSDKBridgeTest : public CommonTest {
 protected:
  engine::Runtime rt;
  engine::SdkStandIn& sdk = engine::SdkStandIn::Instance();
  avg::SDKManager* manager = nullptr;
  avg::BrivoCallbackListerner* listener = nullptr;
  avg::Z3DForAndroid* bridge = nullptr;
  // Process changes asked for through the manager, in order; the tests clear it between cases
  // where needed.
  std::vector<ENUM_PROCESSTYPE> changes;
  Strings dialogs;

  void SetUp() override {
    CommonTest::SetUp();
    sdk.Reset();
    manager = avg::GameFrameEntry::GetModule<avg::SDKManager>();
    // The hooks capture the fixture, so they must not be called after it is gone; the modules are
    // disposed of in TearDown, before that.
    manager->changeProcess = [this](ENUM_PROCESSTYPE type) { changes.push_back(type); };
    manager->loginFailed = [this](const std::string& message, std::function<void()>) { dialogs.push_back(message); };
    engine::GameObject* object = engine::GameObject::Create("Older");
    bridge = object->AddComponent<avg::Z3DForAndroid>();
    listener = object->AddComponent<avg::BrivoCallbackListerner>();
  }
  void TearDown() override {
    sdk.Reset();
    CommonTest::TearDown();
  }
  // Picks the toast texts out of the recorded calls, so other SDK calls do not disturb the
  // comparison.
  Strings Toasts() const {
    Strings out;
    for (const auto& call : sdk.Calls())
      if (call.method == "showToast") out.push_back(call.args[0]);
    return out;
  }
};

// Code 10010 takes the success path, but a login also needs an access key: the "u3" answer has
// none and is reported as an error with its data quoted. The data may be an object or a string
// holding JSON, as in the "u2" case. Code 6002 returns to the transfer step without a toast, and
// Init, UserCenter or a missing type cause neither a change nor a toast.
TEST_F(OlderSDKBridgeTest, AnswersAreDispatchedByTypeAndReportedByToast) {
  using P = ENUM_PROCESSTYPE;
  struct Case {
    std::string json;
    std::vector<P> changes;
    Strings toasts;
  };
  const std::vector<Case> cases = {
      {R"({"callbackType":"Login","code":10010,"data":{"uid":"u1","username":"n1","nickname":"k","accessKey":"a1"}})",
       {P::HomeWorld},
       {"OnLoginCallbackSuccess  uid: u1 username: n1 nickname k"}},
      {R"({"callbackType":"Login","code":10010,"data":"{\"uid\":\"u2\",\"accessKey\":\"a2\"}"})",
       {P::HomeWorld},
       {"OnLoginCallbackSuccess  uid: u2 username:  nickname "}},
      {R"({"callbackType":"Login","code":6002,"data":""})", {P::TransferReturn}, {}},
      {R"({"callbackType":"Login","code":300,"data":"bad"})", {}, {"OnLoginCallbackError  code: 300 message: +bad"}},
      {R"({"callbackType":"Login","code":10010,"data":{"uid":"u3"}})", {}, {R"(OnLoginCallbackError  code: 10010 message: +{"uid":"u3"})"}},
      {R"({"callbackType":"IsLogin","code":10010,"data":true})", {}, {"OnIsLoginCallbackSuccess  isLogin: true"}},
      {R"({"callbackType":"Logout","code":10010,"data":"ok"})", {}, {"OnLogoutCallbackSuccess  logout: ok"}},
      {R"({"callbackType":"Logout","code":200,"data":"no"})", {}, {"OnLogoutCallbackError  code: 200 message: +no"}},
      {R"({"callbackType":"Register","code":10010,"data":"r"})", {}, {"OnRegisterCallbackSuccess  result: r"}},
      {R"({"callbackType":"GetUserInfo","code":10010,"data":{"uid":"u4","username":"n4","lastLoginTime":"t","avatar":"a","s_avatar":"s"}})",
       {},
       {"OnGetUserInfoCallbackSuccess  username: n4 lastLoginTime: t avatar: a s_avatar:s"}},
      {R"({"callbackType":"Init","code":10010,"data":"x"})", {}, {}},
      {R"({"callbackType":"UserCenter","code":10010,"data":"x"})", {}, {}},
      {R"({"code":10010,"data":"x"})", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    // Only the lists are cleared; the fields of manager and bridge carry over and are checked
    // after the loop.
    changes.clear();
    sdk.ClearCalls();
    listener->OnBrivoSdkCallback(c.json);
    EXPECT_EQ(changes, c.changes);
    EXPECT_EQ(Toasts(), c.toasts);
  }
  // The values left by the whole table: user "u4" from GetUserInfo, and key "a2" from the second
  // login, since the failed logins after it did not overwrite it.
  EXPECT_EQ(manager->UID, "u4");
  EXPECT_EQ(bridge->username, "n4");
  EXPECT_EQ(manager->accessKey, "a2");
}

TEST_F(OlderSDKBridgeTest, AnInvalidAccountClearsTheUserAndInitFetchesTheUser) {
  // Set by hand so that the clearing can be seen.
  bridge->uid = "u";
  listener->OnBrivoSdkCallback(R"({"callbackType":"AccountInvalid","code":10010,"data":"gone"})");
  EXPECT_EQ(bridge->uid, "");
  EXPECT_EQ(Toasts(), Strings{"OnAccountInvalidCallbackSuccess gone"});

  sdk.ClearCalls();
  // Called directly, not through JSON: the Init answer in the table above shows no toast, while
  // this call does.
  listener->OnInitCallback(10010, "i");
  EXPECT_TRUE(bridge->isInit);
  EXPECT_EQ(Toasts(), Strings{"OnInitCallbackSuccess i"});
}

TEST_F(OlderSDKBridgeTest, OnlyTheFirstBridgeRecordsItselfAndLogsOut) {
  // SetUp has already made a bridge, which would count as the first. A frame is run so that its
  // destruction is complete before the new ones are created.
  engine::GameObject::Destroy(bridge);
  rt.RunFrames(1);
  EXPECT_EQ(avg::Z3DForAndroid::instence(), nullptr);

  LogCapture log;
  auto* first = engine::GameObject::Create("First")->AddComponent<avg::Z3DForAndroid>();
  auto* second = engine::GameObject::Create("Second")->AddComponent<avg::Z3DForAndroid>();
  EXPECT_EQ(avg::Z3DForAndroid::instence(), first);
  EXPECT_NE(second, first);
  // Two components were added but only one logout is logged, so the second neither replaces the
  // first nor logs out.
  EXPECT_EQ(log.Count("\"logout\""), 1) << "the stand-in refuses the call, which shows it was made once";
}

TEST_F(OlderSDKBridgeTest, TheIosAnswerIsTheAccessKey) {
  auto* ios = engine::GameObject::Create("Ios")->AddComponent<avg::IosBrivoSdk>();
  // This callback takes the bare key, not a JSON answer.
  ios->LoginCallback("key");
  EXPECT_EQ(manager->accessKey, "key");
  EXPECT_EQ(changes, (std::vector<ENUM_PROCESSTYPE>{ENUM_PROCESSTYPE::HomeWorld}));
  ios->LoginCallback("");
  // Still the one change from the first call: an empty key goes to the error dialog instead.
  EXPECT_EQ(changes.size(), 1u) << "no key, no login";
  EXPECT_EQ(dialogs, Strings{"the login answer carries no access key"});
}

}  // namespace
}  // namespace commontest
