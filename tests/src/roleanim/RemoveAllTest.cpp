// The remove-all tween (id 3) over characters and cut-ins together, queued
// by a story script inside a batch with another member: everything leaves,
// every record, entry, object and count goes, and the batch around it still
// ends once all its members have.
#include <gtest/gtest.h>

#include <string>

#include "src/stage/characters/RoleManager.h"
#include "src/stage/characters/RolePoolSystem.h"
#include "tests/src/cutin/CutInFixture.h"
#include "tests/src/roleanim/RoleFixture.h"

namespace {

class RemoveAllTest : public cutintest::CutInSceneTest {};

TEST_F(RemoveAllTest, CharactersAndCutInsLeaveTogetherAndTheBatchAroundGoesOn) {
  for (avg::ENUM_SPEEDMODE mode : {avg::ENUM_SPEEDMODE::Normal, avg::ENUM_SPEEDMODE::SpeedForce}) {
    SCOPED_TRACE(mode == avg::ENUM_SPEEDMODE::Normal ? "Normal" : "SpeedForce");
    SetSpeedMode(avg::ENUM_SPEEDMODE::Normal);
    ASSERT_TRUE(Play(Show("c-fix", 0, 0, cutintest::kLayer, 0, "") + "\nHelper.Batch()"));
    roleanimtest::PlaceRole("garv", -200, 0, 3, 1);
    roleanimtest::PlaceRole("zub", 200, 0, 3, 1);
    avg::RoleManager* roles = avg::GameEntry::RoleManager();
    avg::RolePoolSystem* rolePool = avg::GameEntry::GameSystem()->RolePoolSystem();
    ASSERT_EQ(roles->RoleArgs().size(), 2u);
    ASSERT_EQ(pool->GetCutInCount(), 1);
    ASSERT_NE(Entry("c_fix"), "");
    SetSpeedMode(mode);
    ASSERT_TRUE(Play(Tween("Time:0.3 FuncName:3") + "\n" + Tween("RoleName:nobody Time:0.2 FuncName:1 Alpha:1") +
                     "\nHelper.Batch()"))
        << "the batch holding the remove-all ends";
    EXPECT_TRUE(roles->RoleArgs().empty());
    EXPECT_EQ(rolePool->GetRoleCount(), 0);
    EXPECT_EQ(Entry("garv"), "");
    EXPECT_EQ(Entry("zub"), "");
    EXPECT_EQ(pool->GetCutInCount(), 0);
    EXPECT_TRUE(cutins->AllCutInArgs().empty());
    EXPECT_EQ(Entry("c_fix"), "");
    EXPECT_EQ(cutins->BundleUsers("role/cutin/fixture"), 0);
    EXPECT_EQ(cutins->LoaderCount(), 0);
  }
}

}  // namespace
