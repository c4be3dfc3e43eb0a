#include <gtest/gtest.h>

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

// The registry's object with the SDK components and the SDK manager, with
// the process flow reduced to a list of the changes asked for.
class SDKRoleTest : public CommonTest {
 protected:
  engine::Runtime rt;
  engine::SdkStandIn& sdk = engine::SdkStandIn::Instance();
  avg::SDKManager* manager = nullptr;
  std::vector<ENUM_PROCESSTYPE> changes;

  void SetUp() override {
    CommonTest::SetUp();
    sdk.Reset();
    engine::GameObject* game = engine::GameObject::Create("Game");
    game->AddComponent<avg::SDKCenter>();
    game->AddComponent<avg::SDKCallbackListener>();
    manager = avg::GameFrameEntry::GetModule<avg::SDKManager>();
    manager->changeProcess = [this](ENUM_PROCESSTYPE type) { changes.push_back(type); };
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
};

// A role counts as created once either of its two preferences holds
// something: only a phone with neither registers a new role, so a half
// written pair (a crash between the two writes, or a store that kept one)
// never registers a second role with the SDK.
TEST_F(SDKRoleTest, ASuccessfulLoginCreatesTheRoleOnlyWhenNeitherRolePreferenceIsSet) {
  struct Case {
    const char* what;
    std::string roleName, roleID;  // the preferences before the login
    Strings methods;               // what the SDK is asked, from the login on
    std::string roleNameAfter, roleIDAfter;
  };
  const std::vector<Case> cases = {
      {"neither set", "", "", {"login", "createRole", "notifyZone"}, "200000", "100000"},
      {"only the name set", "200000", "", {"login", "notifyZone"}, "200000", ""},
      {"only the id set", "", "100000", {"login", "notifyZone"}, "", "100000"},
      {"both set, other values", "hero", "42", {"login", "notifyZone"}, "hero", "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::PlayerPrefs::DeleteAll();
    if (!c.roleName.empty()) engine::PlayerPrefs::SetString("roleName", c.roleName);
    if (!c.roleID.empty()) engine::PlayerPrefs::SetString("roleID", c.roleID);
    changes.clear();
    sdk.ClearCalls();
    sdk.SetAnswer(SdkAnswer::Success);

    manager->Login();
    rt.RunFrames(1);  // the stand-in answers on the next frame

    EXPECT_EQ(changes, (std::vector<ENUM_PROCESSTYPE>{ENUM_PROCESSTYPE::HomeWorld}));
    EXPECT_EQ(Methods(), c.methods);
    EXPECT_EQ(engine::PlayerPrefs::GetString("roleName"), c.roleNameAfter);
    EXPECT_EQ(engine::PlayerPrefs::GetString("roleID"), c.roleIDAfter);
    // Whichever way, the zone is told the fixed role.
    ASSERT_FALSE(sdk.Calls().empty());
    EXPECT_EQ(sdk.Calls().back().args, (Strings{"1", "Desktop", "200000", "100000"}));
  }
}

}  // namespace
}  // namespace commontest
