// The start-up preload run headless: the registry queues the 24 tables, the
// four sound banks and the seven bundles; the tables come from bundles the
// packer wrote from content/tables and load through the bundle facade.
#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>
#include <vector>

#include "src/assets/DB_Manager.h"
#include "src/assets/FilePreLoadInfo.h"
#include "src/assets/GamePreloadSystem.h"
#include "src/core/GameEntry.h"
#include "src/core/GameSystemManager.h"
#include "tests/src/frame/FrameFixture.h"
#include "tests/src/tables/TablesFixture.h"
#include "tools/packer/Packer.h"

namespace avg {
namespace {

class StartUpPreloadTest : public frametest::MainSceneTest {
 protected:
  void SetUp() override {
    // Only the tables are packed: the other start-up bundles and the sound
    // banks are missing, which still completes their steps. Nothing loads
    // before the queue starts, so the packing may follow the scene.
    frametest::MainSceneTest::SetUp();
    const std::string content = root + "/content";
    std::filesystem::create_directories(content);
    std::filesystem::copy(AVG_CONTENT_DIR "/tables", content + "/tables");
    avgpack::PackOptions options;
    options.contentDir = content;
    options.outDir = packed;
    ASSERT_TRUE(avgpack::Pack(options).Ok());
  }
};

TEST_F(StartUpPreloadTest, QueueRunsOneTransitionPerFrameClosesOnceAndFillsTheTables) {
  GamePreloadSystem* queue = GameEntry::GameSystem()->GamePreloadSystem();
  const int count = static_cast<int>(queue->PreloadList().size());
  ASSERT_EQ(count, 24 + 4 + 7);
  std::vector<std::tuple<int, int, int>> progress;
  int closes = 0;
  queue->SetRefreshViewEvent([&](int a, int b, int c) { progress.emplace_back(a, b, c); });
  queue->SetCloseViewEvent([&] {
    ++closes;
    GameEntry::GEInstance()->InitData();  // what the preload process does on close
  });
  tablestest::ErrorCapture log;
  queue->StartPreload();
  int frames = 0;
  while (closes == 0 && frames < 2000) {
    rt->RunFrames(1);
    ++frames;
  }
  ASSERT_EQ(closes, 1) << "the queue did not close";
  for (int i = 0; i < 10; ++i) rt->RunFrames(1);
  EXPECT_EQ(closes, 1) << "closed once";
  ASSERT_EQ(static_cast<int>(progress.size()), count + 1);
  for (int i = 0; i <= count; ++i) EXPECT_EQ(progress[static_cast<std::size_t>(i)], std::make_tuple(0, count, i));
  EXPECT_GE(frames, 2 * count) << "at least two frames per step";
  EXPECT_TRUE(queue->IsPause());
  EXPECT_TRUE(queue->PreloadList().empty());

  DB_Manager* db = GameEntry::DBManager();
  EXPECT_EQ(db->RoleDataDB.Count(), 3);
  EXPECT_EQ(db->CommonTextDB.Count(), 26);
  EXPECT_EQ(db->SettingDefaultDB.Count(), 45);
  EXPECT_EQ(db->SaveInfoDB.GetData(99)->ChapterName, "Epilogue");
  EXPECT_EQ(db->GameFlagDB.Count(), 0);
  EXPECT_EQ(log.Count("could not be loaded; table"), 0) << "every table file loaded";
  EXPECT_NE(GameEntry::GameSystem()->TalkSystem(), nullptr) << "the second start-up phase ran";
}

TEST_F(StartUpPreloadTest, MissingTableFileLogsOneErrorAndTheRunGoesOn) {
  std::filesystem::remove(packed + "/Bundles/Android/bytefile/uitextdata..bytes");
  GamePreloadSystem* queue = GameEntry::GameSystem()->GamePreloadSystem();
  int closes = 0;
  queue->SetCloseViewEvent([&] { ++closes; });
  tablestest::ErrorCapture log;
  queue->StartPreload();
  for (int frames = 0; closes == 0 && frames < 2000; ++frames) rt->RunFrames(1);
  EXPECT_EQ(closes, 1);
  EXPECT_EQ(log.Count("Table file \"uitextdata\" could not be loaded; table S_CommonText_DB stays empty"), 1);
  EXPECT_EQ(log.Count("could not be loaded; table"), 1) << "only the missing table";
  EXPECT_EQ(GameEntry::DBManager()->CommonTextDB.Count(), 0);
  EXPECT_EQ(GameEntry::DBManager()->RoleDataDB.Count(), 3);
}

}  // namespace
}  // namespace avg
