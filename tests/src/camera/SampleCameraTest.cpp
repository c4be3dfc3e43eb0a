// The sample story's archive ending uses every camera: the stage pans and
// zooms, the archive picture grows and slides and is then mirrored, Zub
// steps closer, the shelves shake and a thunderclap shakes the screen. Played
// in the forced skip mode, each camera's end is in the stage-state record
// and nothing is left shaking.
#include <gtest/gtest.h>

#include "src/stage/camera/ShakeSystem.h"
#include "src/stage/characters/RoleManager.h"
#include "src/stage/pictures/BGActionArgs.h"
#include "tests/src/stage/StageFixture.h"

namespace cameratest {
namespace {

class SampleCameraTest : public stagetest::StageSceneTest {};

TEST_F(SampleCameraTest, TheArchiveEndingRecordsEveryCamerasEnd) {
  SetSpeedMode(avg::ENUM_SPEEDMODE::SpeedForce);
  module->CallLuaFuncInFile("1.lua", "branch.archive", false);
  module->StartAction();
  auto mirrored = [&] {
    for (const std::string& entry : ListOf("bg")) {
      avg::BGActionArgs bg;
      if (bg.StrToParam(entry.substr(entry.find('|') + 1)) && bg.Path == "bg_archive" && bg.RotateX == -1) return true;
    }
    return false;
  };
  ASSERT_TRUE(RunUntil(mirrored, 900)) << "the archive was never mirrored";
  EXPECT_EQ(ListOf("MainCamera"), (Texts{"MainCamera|posx:-40 posy:-20 scalex:1.15 scaley:1.15"}));
  avg::RoleEmoArgsPtr zub = avg::GameEntry::RoleManager()->GetRoleArgs("zub");
  ASSERT_NE(zub, nullptr);
  EXPECT_EQ(zub->CamPosX, 60);
  EXPECT_NEAR(zub->Size, 1.1f, 1e-6);
  EXPECT_FALSE(avg::GameEntry::GameSystem()->ShakeSystem()->IsStart());
}

}  // namespace
}  // namespace cameratest
