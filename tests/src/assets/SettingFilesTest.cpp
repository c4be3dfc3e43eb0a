// The setting-file manager's packed lookups.
#include <gtest/gtest.h>

#include "ResourceFixture.h"
#include "src/assets/loaders/KSettingManager.h"

namespace restest {
namespace {

// Adds nothing to ResourceTest; the log that the test counts messages in is inherited.
class SettingFilesTest : public ResourceTest {};

TEST_F(SettingFilesTest, PackedFilesAreLookedUpByPathAndALaterPathWins) {
  avg::KSettingManager* m = avg::KSettingManager::Instance();
  // The manager is a process-wide singleton, so these flags outlive the test unless the Reset at
  // its end runs.
  m->SettingOutPackage = false;
  // Paths and contents pair up by index, so "a.k" gets "one" and then "three".
  auto files = avg::CGameSettingFiles::FromJson(
      R"({"SettingFiles": ["a.k", "b.k", "a.k"], "SettingContents": ["one", "two", "three"]})");
  ASSERT_TRUE(files);
  m->Apply(*files);
  EXPECT_FALSE(m->LoadSetting("a.k")) << "nothing until the packed asset has been read";
  // Apply has already stored the entries; this flag alone turns the same lookup from empty to
  // found.
  m->LoadFinished = true;
  EXPECT_EQ(m->LoadSetting("a.k"), "three");
  EXPECT_EQ(m->LoadSetting("b.k"), "two");
  // A second asset overwrites path by path and keeps the others.
  m->Apply(*avg::CGameSettingFiles::FromJson(R"({"SettingFiles": ["b.k"], "SettingContents": ["new"]})"));
  EXPECT_EQ(m->LoadSetting("b.k"), "new");
  EXPECT_EQ(m->LoadSetting("a.k"), "three");
  EXPECT_FALSE(m->LoadSetting("c.k"));
  EXPECT_EQ(log->Count("Setting not fount, c.k"), 1);
  // Valid JSON whose top level is an array gives an empty result.
  EXPECT_FALSE(avg::CGameSettingFiles::FromJson("[1, 2]"));
  avg::KSettingManager::Reset();
}

}  // namespace
}  // namespace restest
