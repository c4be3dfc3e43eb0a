// The start-up preload run headless: the registry queues the 24 tables, the
// four sound banks and the seven bundles; the tables come from bundles the
// packer wrote from content/tables and load through the bundle facade.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "src/assets/tables/DB_Manager.h"
#include "src/assets/preload/FilePreLoadInfo.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/assets/preload/PreloadBundleSource.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "tests/src/frame/FrameFixture.h"
#include "tests/src/tables/TablesFixture.h"
#include "tests/support/ScopedHook.h"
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
  EXPECT_EQ(db->CommonTextDB.Count(), 30);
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

// The registry alone, nothing packed: enough to look at the queued steps.
using StartUpTableStepsTest = frametest::MainSceneTest;

TEST_F(StartUpTableStepsTest, TableStepsComeFirstInLoadOrderEachBoundToItsOwnTable) {
  DB_Manager* db = GameEntry::DBManager();
  struct Case {
    const char* file;
    const char* rowClass;
    const I_DBDict* table;
  };
  // Written out here, apart from the table list, so a reordered or
  // mis-wired entry shows up as a difference.
  const std::vector<Case> cases = {
      {"roledata", "S_RoleData_DB", &db->RoleDataDB},
      {"rolestatedata", "S_RoleState_DB", &db->RoleStateDB},
      {"effectresourcesdata", "S_EffectResource_DB", &db->EffectResourceDB},
      {"roleemotiondata", "S_RoleEmotion_DB", &db->RoleEmotionDB},
      {"imagedata", "S_ImageResource_DB", &db->ImageResourceDB},
      {"sounddata", "S_SoundResource_DB", &db->SoundResourceDB},
      {"voicedata", "S_VoiceResource_DB", &db->VoiceResourceDB},
      {"selectrole", "S_SelectRole_DB", &db->SelectRoleDB},
      {"cidian", "S_DictionaryResource_DB", &db->DictionaryResourceDB},
      {"dictionarytypedata", "S_DictionaryType_DB", &db->DictionaryTypeDB},
      {"appreciatemusicdata", "S_AppreciateMusic_DB", &db->AppreciateMusicDB},
      {"appreciatemoviedata", "S_AppreciateMovie_DB", &db->AppreciateMovieDB},
      {"appreciatecgtypedata", "S_AppreciateCGType_DB", &db->AppreciateCGTypeDB},
      {"appreciatecgdata", "S_AppreciateCG_DB", &db->AppreciateCGDB},
      {"settingdefaultdata", "S_SettingDefault_DB", &db->SettingDefaultDB},
      {"movieresourcedata", "S_MovieResource_DB", &db->MovieResourceDB},
      {"cutindata", "S_CutInResource_DB", &db->CutInResourceDB},
      {"uitextdata", "S_CommonText_DB", &db->CommonTextDB},
      {"cidianhighlighttext", "S_DictionaryHighLightText_DB", &db->DicHighLightTextDB},
      {"selkduishilufeelingdata", "S_FeelingSelk_DB", &db->FeelingSelkDB},
      {"selkduishiluroleicondata", "S_FeelingSelkRole_DB", &db->FeelingSelkRoleDB},
      {"marchingselkchapterdata", "S_MarchingSelkChapter_DB", &db->MarchingSelkChapterDB},
      {"marchingselkchapterdetaildata", "S_MarchingSelkChapterDetail_DB", &db->MarchingSelkChapterDetailDB},
      {"saveinfodata", "S_SaveInfo_DB", &db->SaveInfoDB},
  };

  // The list: each row class's table is the member of the same line.
  std::size_t listed = 0;
  ForEachTableFile([&]<typename Row>() {
    ASSERT_LT(listed, cases.size());
    const Case& c = cases[listed++];
    EXPECT_EQ(TableFileName<Row>, c.file);
    EXPECT_EQ(Row::ClassName, c.rowClass) << c.file;
    EXPECT_EQ(static_cast<const I_DBDict*>(&db->Table<Row>()), c.table) << c.file;
  });
  EXPECT_EQ(listed, cases.size());

  // The queue the registry filled: the table steps first, in the same
  // order. Every file is made to fail, so each step's handler names the
  // row class of the table it was bound to.
  std::vector<std::string> requested;
  testsupport::ScopedHook failingSource(PreloadBundleSource::LoadByteFile, [&](const std::string& name, auto done) {
    requested.push_back(name);
    done(false, ResourceObject());
  });
  const auto& steps = GameEntry::GameSystem()->GamePreloadSystem()->PreloadList();
  ASSERT_GT(steps.size(), cases.size());
  tablestest::ErrorCapture log;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    auto* step = dynamic_cast<FilePreLoadInfo*>(steps[i].get());
    ASSERT_NE(step, nullptr) << "step " << i << " should load " << c.file;
    EXPECT_EQ(step->ResType(), ENUM_RESTYPE::bytefile) << c.file;
    EXPECT_EQ(step->AbName(), c.file) << "step " << i;
    step->Do();
    const std::string line =
        std::string("Table file \"") + c.file + "\" could not be loaded; table " + c.rowClass + " stays empty";
    EXPECT_EQ(log.Count(line), 1) << line;
  }
  EXPECT_EQ(log.Count("could not be loaded; table"), static_cast<int>(cases.size()));
  EXPECT_EQ(requested.size(), cases.size());
  EXPECT_EQ(dynamic_cast<FilePreLoadInfo*>(steps[cases.size()].get()), nullptr) << "24 table steps, no more";
}

}  // namespace
}  // namespace avg
