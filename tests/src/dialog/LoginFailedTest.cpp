// A refused login asks the player through the confirm dialog with the SDK's
// message; either answer logs in again through TransferReturn, and the
// second attempt reaches the title.
#include "tests/src/dialog/DialogFixture.h"

#include "engine/platform/SdkStandIn.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/frame/sdk/SDKManager.h"

namespace dialogtest {
namespace {

using P = avg::ENUM_PROCESSTYPE;

// Runs the real start-up road with the packed text table: InitWithTexts is not called here, so the
// expected message includes the table's own wording.
class LoginFailedTest : public DialogTest {
 protected:
  // The flag is set in the constructor because the base SetUp reads it, and the test framework
  // constructs the fixture before calling SetUp.
  LoginFailedTest() { withStartUpRoad = true; }
  int Current() const { return avg::GameEntry::Process()->CurrentProcessType(); }
  [[nodiscard]] bool RunUntilProcess(P type, int maxFrames = 600) {
    return RunUntil([&] { return Current() == static_cast<int>(type); }, maxFrames);
  }
  int Logins() const {
    int n = 0;
    // Adds one for each call whose method is "login". The list grows until ClearCalls, so the
    // count covers one pass of the loop.
    for (const engine::SdkCall& call : engine::SdkStandIn::Instance().Calls()) n += call.method == "login";
    return n;
  }
};

TEST_F(LoginFailedTest, TheErrorIsAskedAndEitherAnswerLogsInAgainToTheTitle) {
  struct Case {
    const char* what;
    std::function<void()> answer;
  };
  const std::vector<Case> cases = {
      {"yes", [&] { Tap(kYes); }},
      {"no", [&] { Tap(kNo); }},
      {"back key", [&] { BackKey(); }},
  };
  engine::SdkStandIn& sdk = engine::SdkStandIn::Instance();
  avg::SDKManager* sdkManager = avg::GameEntry::SDKManager();
  std::vector<P> changes;
  // The original callback is copied before the member is overwritten. The wrapper notes each
  // change and passes it on; without that the road would stop at the first change.
  auto flow = sdkManager->changeProcess;
  sdkManager->changeProcess = [&changes, flow](P type) {
    changes.push_back(type);
    flow(type);
  };
  rt->RunFrames(1);  // the logo
  sdk.SetAnswer(engine::SdkAnswer::Failure);
  avg::GameEntry::Process()->ChangeProcess(static_cast<int>(P::PreLoad));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    changes.clear();
    sdk.ClearCalls();
    // The first pass comes from PreLoad; later ones start at the title, where the pass before
    // ended.
    if (Current() == static_cast<int>(P::HomeWorld)) {
      // Back to the login for the next case.
      avg::GameEntry::Process()->ChangeProcess(static_cast<int>(P::TransferReturn));
    }
    ASSERT_TRUE(WaitForDialog(600)) << "no dialog; process " << Current();
    EXPECT_EQ(Current(), static_cast<int>(P::SDKLogin));
    EXPECT_EQ(DialogText(), "Login failed.\nlogin refused by the desktop SDK stand-in\nTry again?");
    // The log is not cleared between passes and earlier refusals stay in it, so only a lower bound
    // holds.
    EXPECT_GE(log->Count("SDKError|ErrorFunc:Login|ErrorMsg:login refused by the desktop SDK stand-in"), 1);
    EXPECT_EQ(Logins(), 1);
    // Drops the changes that led to the dialog, so that changes[0] is the one the answer caused.
    changes.clear();

    // Set before the answer, because the answer itself sets off the next login.
    sdk.SetAnswer(engine::SdkAnswer::Success);
    c.answer();
    EXPECT_FALSE(DialogShown());
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes[0], P::TransferReturn);
    ASSERT_TRUE(RunUntilProcess(P::HomeWorld)) << "stuck in process " << Current();
    EXPECT_EQ(changes.back(), P::HomeWorld);
    EXPECT_EQ(Logins(), 2);
    EXPECT_FALSE(DialogShown());
    // Refuse again before the next pass returns to the login, or no dialog would come up.
    sdk.SetAnswer(engine::SdkAnswer::Failure);
  }
}

}  // namespace
}  // namespace dialogtest
