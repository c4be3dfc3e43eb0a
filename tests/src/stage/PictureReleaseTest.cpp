// What the stage gives back when a picture is replaced without being removed
// first, and what a damaged background entry of the stage-state record
// becomes in its list form.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/stage/pictures/BGCreateAction.h"
#include "tests/src/stage/StageFixture.h"

namespace stagetest {
namespace {

bool Loaded(const char* bundle) { return avg::BundleResourceFunc::IsHasABLoader(avg::ENUM_RESTYPE::image, bundle); }

// A background text as a save lists it: seed 0, fully shown.
std::string SavedBG(const char* path, const char* bundle, int imgid) {
  return std::string(path) + "+" + bundle + "+1+0+0+1280+720+1+0+1+1+" + std::to_string(imgid) + "+0+1280+720+Bg";
}

// A record that held several backgrounds rebuilds them all under seed 0:
// each later one takes the place of the one before in the same object. Once
// the stage is cleared, nothing of them may hold the bundle.
class RebuiltIntoOneSeedTest : public StageSceneTest,
                               public ::testing::WithParamInterface<std::pair<std::string, std::string>> {};

TEST_P(RebuiltIntoOneSeedTest, BackgroundsRebuiltIntoOneSeedLeaveNoLoaderBehind) {
  Call("");
  module->AddActionByTrim(std::make_unique<avg::BGCreateAction>(GetParam().first));
  module->AddActionByTrim(std::make_unique<avg::BGCreateAction>(GetParam().second));
  ASSERT_TRUE(PlayToTheEnd());
  ASSERT_EQ(BGAlpha(0), 1.0f);
  EXPECT_EQ(Backgrounds()->ShownCount(), 1u) << "one object for the seed";
  ASSERT_TRUE(Loaded("image/bg/common"));

  canvas->Reset();
  rt->RunFrames(2);
  EXPECT_FALSE(Loaded("image/bg/common")) << "a picture loader of the first background kept its bundle";
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, RebuiltIntoOneSeedTest,
    ::testing::Values(
        // Two pictures of one bundle.
        std::make_pair(SavedBG("bg_day", "image/bg/common", 1), SavedBG("bg_night", "image/bg/common", 8)),
        // The same picture twice: one shared loader, asked for twice.
        std::make_pair(SavedBG("bg_day", "image/bg/common", 1), SavedBG("bg_day", "image/bg/common", 1))));

TEST_F(StageSceneTest, AnItemShownOverAnotherGivesTheFirstOnesLoaderAndBundleBack) {
  // A second item picture, from another bundle.
  avg::S_ImageResource_DB row;
  row.Id = 50;
  row.ScriptName = "item_rain";
  row.Name = "fg_rain";
  row.Path = "image/fg/rain";
  row.ImageType = avg::ENUM_IMAGE_TYPE::Item;
  ASSERT_TRUE(avg::GameEntry::DBManager()->ImageResourceDB.Insert(std::move(row)));
  canvas->InitData();

  ASSERT_TRUE(Play("Helper.ItemAppAll('item_ledger', -2, 0)\nHelper.Batch()"));
  ASSERT_NE(canvas->ItemMgr()->ItemImg()->GetTexture(), nullptr);
  ASSERT_TRUE(Loaded("image/item/ledger"));

  ASSERT_TRUE(Play("Helper.ItemAppAll('item_rain', -3, 0)\nHelper.Batch()"));
  rt->RunFrames(2);
  EXPECT_EQ(canvas->ItemMgr()->ItemTransf()->Parent(), canvas->GetLayer(-3));
  EXPECT_FALSE(Loaded("image/item/ledger")) << "the replaced item still holds its bundle";
  EXPECT_TRUE(Loaded("image/fg/rain"));

  ASSERT_TRUE(Play("Helper.DelectAllRoleAction(0, 0)\nHelper.Batch()"));
  rt->RunFrames(2);
  EXPECT_EQ(canvas->ItemMgr()->ItemImg()->GetTexture(), nullptr);
  EXPECT_FALSE(Loaded("image/fg/rain")) << "the shown item goes with its removal";
}

TEST_F(StageSceneTest, TheSameItemShownTwiceIsGivenBackWholeByItsRemoval) {
  ASSERT_TRUE(Play("Helper.ItemAppAll('item_ledger', -2, 0)\nHelper.Batch()"));
  ASSERT_TRUE(Play("Helper.ItemAppAll('item_ledger', -1, 0)\nHelper.Batch()"));
  ASSERT_TRUE(Loaded("image/item/ledger"));
  EXPECT_TRUE(canvas->ItemMgr()->HasLoader());

  ASSERT_TRUE(Play("Helper.DelectAllRoleAction(0, 0)\nHelper.Batch()"));
  rt->RunFrames(2);
  EXPECT_FALSE(canvas->ItemMgr()->HasLoader());
  EXPECT_FALSE(Loaded("image/item/ledger")) << "the second show's reference on the shared loader was kept";
}

TEST_F(StageSceneTest, ADamagedBackgroundEntryIsLeftOutOfTheListAndLogged) {
  record->AddBGCommandInfo("2", "bg_day+image/bg/common+1+0+0+1280+720+1+0+1+1+1+2+1280+720+Bg");
  const char* damaged[] = {
      "garbage",
      "bg_day+image/bg/common+1+0+0+1280+720+1+0+1+1+1+3+1280+Bg",     // fifteen parts
      "bg_day+image/bg/common+x+0+0+1280+720+1+0+1+1+1+4+1280+720+Bg",  // an alpha that is no number
  };
  int key = 3;
  for (const char* text : damaged) record->AddBGCommandInfo(std::to_string(key++), text);

  EXPECT_EQ(ListOf("bg"), (Texts{"bg|bg_day+image/bg/common+1+0+0+1280+720+1+0+1+1+1+0+1280+720+Bg"}))
      << "only the well-formed entry is listed, with seed 0";
  EXPECT_EQ(log->Count("damaged background record skipped"), 3);
  EXPECT_EQ(record->GetBGCommandInfo("3"), "garbage") << "the record itself keeps what it was given";
}

}  // namespace
}  // namespace stagetest
