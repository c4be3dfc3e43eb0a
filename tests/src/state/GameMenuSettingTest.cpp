/*
 * Checks that GetVolume returns a stored volume unchanged and answers 1.0 for an item without an
 * entry.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "src/state/GameMenuSetting.h"

namespace {

using avg::ENUM_VOICESETTING_ITEM;

TEST(GameMenuSettingTest, MissingVolumesReadAsFullAndAreLoggedOnce) {
  avg::GameMenuSetting s;
  s.VolDic[ENUM_VOICESETTING_ITEM::GarvVol] = 0.4f;
  // The count is shared by the whole process, so errors from earlier tests must be cleared first.
  engine::Log::ResetCounts();
  EXPECT_FLOAT_EQ(s.GetVolume(ENUM_VOICESETTING_ITEM::GarvVol), 0.4f);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 0);
  for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(s.GetVolume(ENUM_VOICESETTING_ITEM::FribVol), 1.0f);
  EXPECT_FLOAT_EQ(s.GetVolume(ENUM_VOICESETTING_ITEM::OtherVol), 1.0f);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 2) << "once per missing item";
}

}  // namespace
