// The back canvas's tree and layer order, foreground and item pictures with
// their fades and records, the skip modes, and a save taken during a fade
// rebuilt visible.
#include <gtest/gtest.h>

#include "src/assets/loaders/BundleResourceFunc.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/stage/AdjustLayerAction.h"
#include "src/stage/pictures/BGCreateAction.h"
#include "src/stage/pictures/ImageCreateAction.h"
#include "src/stage/tweens/TweenAction.h"
#include "tests/src/stage/StageFixture.h"

namespace stagetest {
namespace {

TEST_F(StageSceneTest, TheStageTreeHasItsFourGroupsAndFifteenLayersBackToFront) {
  engine::GameObject* base = canvas->BaseTransf();
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->Parent(), canvas->BackCanvasTransf());
  ASSERT_EQ(base->ChildCount(), 4u);
  const Texts groups = {"bgMgr", "fgMgr", "itemMgr", "layerMgr"};
  for (std::size_t i = 0; i < groups.size(); ++i) EXPECT_EQ(base->Child(i)->Name(), groups[i]);
  EXPECT_EQ(canvas->FgMgr()->FGImgTransf()->Parent()->Name(), "fgMgr");
  EXPECT_EQ(canvas->ItemMgr()->ItemImgTransf()->Parent()->Name(), "itemMgr");

  engine::GameObject* layers = canvas->LayerMgr()->BLTransf();
  ASSERT_EQ(layers->ChildCount(), 15u);
  // The values run from back to front and are not contiguous, so a layer's value is not its child
  // index: 2001 is child 0, 0 is child 6, -3 is child 9 and -35000 is child 14. Reordering this
  // list changes what is drawn over what.
  const int values[] = {2001, 5, 4, 3, 2, 1, 0, -1, -2, -3, -4, -5, -2001, -20000, -35000};
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(values[i]);
    EXPECT_EQ(canvas->GetLayer(values[i]), layers->Child(i));
    EXPECT_EQ(layers->Child(i)->Name(), avg::BackCanvasLayerName(values[i]));
  }
  EXPECT_EQ(layers->Child(1)->Name(), "ZPOS_BACK1");
  // A value between known ones is not rounded to a neighbour; callers must be ready for null.
  EXPECT_EQ(canvas->GetLayer(6), nullptr);
  // A manager whose layers were not built returns null even for 0, which is a valid value on the
  // real stage.
  EXPECT_EQ(avg::BackLayerManager().GetLayer(0), nullptr);
}

TEST_F(StageSceneTest, BringingAGroupToTheTopMovesItAndRecordsItOnce) {
  EXPECT_EQ(canvas->CurTopChild, 0);
  // The current top is already 0, so this call returns without moving or recording anything,
  // although bgMgr is the first child and not the last.
  canvas->UpdateChildLayer(0);
  EXPECT_TRUE(ListOf("AdjustLayer").empty()) << "the backgrounds count as on top before the first reset";
  // The value is recorded even though no node moves, so the record can hold a number that names no
  // group.
  canvas->UpdateChildLayer(5);
  EXPECT_EQ(canvas->BaseTransf()->Child(3)->Name(), "layerMgr") << "5 names no group";
  EXPECT_EQ(ListOf("AdjustLayer"), (Texts{"AdjustLayer|layer:5"}));
  // The new entry replaces the one before it, so the record keeps just the last raise, not a
  // history.
  canvas->UpdateChildLayer(1);
  EXPECT_EQ(canvas->BaseTransf()->Child(3)->Name(), "fgMgr");
  EXPECT_EQ(ListOf("AdjustLayer"), (Texts{"AdjustLayer|layer:1"}));
  // Reset sets the current top to -1, which equals no group. That is why raising 0 takes effect
  // now, when the same call did nothing at the start.
  canvas->Reset();
  EXPECT_EQ(canvas->CurTopChild, -1);
  canvas->UpdateChildLayer(0);
  EXPECT_EQ(canvas->BaseTransf()->Child(3)->Name(), "bgMgr");
  EXPECT_EQ(ListOf("AdjustLayer"), (Texts{"AdjustLayer|layer:0"}));

  // The replay's command reads the recorded text.
  Call("");
  // Text that cannot be read falls back to 0. The third text shows that the key has to match as a
  // whole: a search for "layer:" inside it would have given 1.
  for (const char* text : {"layer:2", "layer", "nolayer:1", "layer:x"}) {
    SCOPED_TRACE(text);
    avg::AdjustLayerAction action(text);
    EXPECT_EQ(action.layer, std::string(text) == "layer:2" ? 2 : 0);
  }
  // bgMgr is on top at this point, so finding layerMgr last afterwards can only come from this
  // command.
  module->AddActionByTrim(std::make_unique<avg::AdjustLayerAction>("layer:2"));
  ASSERT_TRUE(PlayToTheEnd());
  EXPECT_EQ(canvas->BaseTransf()->Child(3)->Name(), "layerMgr");
}

TEST_F(StageSceneTest, AForegroundAndAnItemFadeInAreRecordedAndGoWithTheirFadeOut) {
  ASSERT_TRUE(Play("Helper.FGSet('fg_rain', 0.3)\nHelper.ItemAppAll('item_ledger', -2, 0.3)\nHelper.Batch()"));
  engine::RawImage* fg = canvas->FgMgr()->FGImg();
  engine::RawImage* item = canvas->ItemMgr()->ItemImg();
  ASSERT_NE(fg->GetTexture(), nullptr);
  ASSERT_NE(item->GetTexture(), nullptr);
  EXPECT_EQ(fg->Alpha(), 1.0f);
  EXPECT_EQ(item->Alpha(), 1.0f);
  EXPECT_EQ(fg->Owner().SizeDelta().x, 1280);
  EXPECT_EQ(item->Owner().SizeDelta().y, 400);
  // ItemTransf itself is moved into the layer, so it is not among the base's children while the
  // item is shown.
  EXPECT_EQ(canvas->ItemMgr()->ItemTransf()->Parent(), canvas->GetLayer(-2));
  EXPECT_TRUE(canvas->ItemMgr()->ItemShow);
  EXPECT_EQ(ListOf("FG"), (Texts{"FG|path:fg_rain name:Fg abname:image/fg/rain a:1 uid:3"}));
  EXPECT_EQ(ListOf("Item"),
            (Texts{"Item|path:item_ledger name:Item abname:image/item/ledger x:-1.5 y:30 width:320 height:400 "
                   "layer:-2 a:1"}));
  // The foreground's fade-in comes first and the item's second, and the entry is overwritten each
  // time, so the item's value 2 is what remains.
  EXPECT_EQ(ListOf("AdjustLayer"), (Texts{"AdjustLayer|layer:2"})) << "the item's fade-in raised the layers last";

  // The foreground has its own removal, while the item goes with the call that clears the roles.
  ASSERT_TRUE(Play("Helper.FGDel(0.3)\nHelper.DelectAllRoleAction(0.3, 0)\nHelper.Batch()"));
  EXPECT_EQ(fg->GetTexture(), nullptr);
  EXPECT_EQ(item->GetTexture(), nullptr);
  EXPECT_TRUE(ListOf("FG").empty());
  EXPECT_TRUE(ListOf("Item").empty());
  EXPECT_EQ(canvas->ItemMgr()->ItemTransf()->Parent(), canvas->BaseTransf()) << "the item node is back";
  EXPECT_FALSE(canvas->ItemMgr()->HasLoader());
  EXPECT_FALSE(canvas->FgMgr()->HasLoader());
  // The managers letting go of their loaders is not enough: the bundles are counted separately,
  // and a reference left over would keep them loaded with both HasLoader checks passing.
  EXPECT_FALSE(avg::BundleResourceFunc::IsHasABLoader(avg::ENUM_RESTYPE::image, "image/item/ledger"));
  EXPECT_FALSE(avg::BundleResourceFunc::IsHasABLoader(avg::ENUM_RESTYPE::image, "image/fg/rain"));
}

TEST_F(StageSceneTest, AForegroundLayerThatNamesNoLayerKeepsThePictureOnTheStage) {
  // An unknown layer does not fail the command. The picture is still shown, under its own group,
  // and the log gets one line.
  ASSERT_TRUE(Play("Helper.FGSetLayer('fg_rain', 0, 6)\nHelper.Batch()"));
  EXPECT_EQ(canvas->FgMgr()->FGImgTransf()->Parent(), canvas->FgMgr()->FGTransf());
  EXPECT_EQ(log->Count("layer 6 names no stage layer"), 1);
  ASSERT_TRUE(Play("Helper.FGSetLayer('fg_rain', 0, -3)\nHelper.Batch()"));
  // Here just the picture node moves into the layer and FGTransf stays where it is, unlike the
  // item, whose ItemTransf moves.
  EXPECT_EQ(canvas->FgMgr()->FGImgTransf()->Parent(), canvas->GetLayer(-3));
  // The plain form puts the picture back under its group, so a layer chosen by an earlier command
  // does not carry over to the next picture.
  ASSERT_TRUE(Play("Helper.FGSet('fg_rain', 0)\nHelper.Batch()"));
  EXPECT_EQ(canvas->FgMgr()->FGImgTransf()->Parent(), canvas->FgMgr()->FGTransf()) << "back under fgMgr";
}

TEST_F(StageSceneTest, TableRowsWhoseNamesTheTextsCannotCarryAreRefused) {
  avg::S_ImageResource_DB row;
  row.Id = 99;
  row.ScriptName = "bg_plus";
  // A background's record joins its fields with plus signs. This name would split in two, turning
  // sixteen parts into seventeen and shifting each field after it.
  row.Name = "bg+plus";
  row.Path = "image/bg/common";
  row.ImageType = avg::ENUM_IMAGE_TYPE::BG;
  // The table itself accepts the row; the refusal comes from InitData, which has to run again to
  // see it.
  ASSERT_TRUE(avg::GameEntry::DBManager()->ImageResourceDB.Insert(std::move(row)));
  canvas->InitData();
  EXPECT_EQ(log->Count("picture 99 (\"bg_plus\") refused"), 1);
  // An id of 0 means the name is unknown. The neighbouring row keeps its id of 1, so one bad row
  // does not spoil the rest.
  EXPECT_EQ(canvas->ImageId(avg::ENUM_IMAGE_TYPE::BG, "bg_plus"), 0u);
  EXPECT_EQ(canvas->ImageId(avg::ENUM_IMAGE_TYPE::BG, "bg_day"), 1u);
}

TEST_F(StageSceneTest, ASaveTakenDuringAFadeInRebuildsThePicturesVisible) {
  Call("Helper.BGSet('bg_archive', 2, '')\nHelper.FGSet('fg_rain', 2)\nHelper.Batch()");
  // The queue is started but not played to its end, because the test has to stop in the middle of
  // each fade.
  module->StartAction();
  // A save while the background fades in: its record already carries the target alpha.
  ASSERT_TRUE(RunUntil([&] { return BGAlpha(1) > 0.05f; }, 200));
  // Between 0.05 and 0.5 the fade is surely still running, while the record's third field already
  // says 1. Recording the momentary alpha instead would rebuild a nearly invisible picture.
  ASSERT_LT(BGAlpha(1), 0.5f);
  ASSERT_EQ(ListOf("bg").size(), 1u);
  EXPECT_NE(ListOf("bg")[0].find("bg_archive+image/bg/archive+1+"), std::string::npos) << ListOf("bg")[0];
  // A save while the foreground fades in (the background's fade has ended).
  ASSERT_TRUE(RunUntil([&] { return canvas->FgMgr()->FGImg()->Alpha() > 0.05f; }, 200));
  ASSERT_LT(canvas->FgMgr()->FGImg()->Alpha(), 0.5f);
  const Texts saved = CommandList();

  // The unfinished actions go first, then the pictures, then the record. With the record empty,
  // the list compared at the end can hold only what the replay itself wrote.
  module->Dispose();
  canvas->Reset();
  record->ClearCommand();
  ASSERT_EQ(Backgrounds()->ShownCount(), 0u);

  // The replay of the saved list, as the transfer builds it.
  Call("");
  for (const std::string& entry : saved) {
    // Only the first bar separates the kind from its text: "AdjustLayer|layer:0" gives
    // "AdjustLayer" and "layer:0".
    const std::size_t bar = entry.find('|');
    const std::string kind = entry.substr(0, bar), text = entry.substr(bar + 1);
    if (kind == "bg") module->AddActionByTrim(std::make_unique<avg::BGCreateAction>(text));
    else if (kind == "FG" || kind == "Item") module->AddActionByTrim(std::make_unique<avg::ImageCreateAction>(text));
    else if (kind == "AdjustLayer") module->AddActionByTrim(std::make_unique<avg::AdjustLayerAction>(text));
  }
  ASSERT_TRUE(PlayToTheEnd());
  // The background was shown as seed 1 but comes back as seed 0, because the list form writes 0 in
  // the seed's place. For the same reason the two lists can be equal below.
  EXPECT_EQ(BGAlpha(0), 1.0f) << "the rebuilt background is visible";
  EXPECT_EQ(canvas->FgMgr()->FGImg()->Alpha(), 1.0f) << "the rebuilt foreground is visible";
  EXPECT_EQ(CommandList(), saved) << "the replay records the same stage again";
}

TEST_F(StageSceneTest, TheBackgroundPanMovesAndScalesTheCurrentBackgroundAndRecordsIt) {
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0, '')\nHelper.Batch()"));
  Call("");
  // The scale applies to the picture's 1280 by 720, so 0.5 gives the 640 by 360 checked below, and
  // X and Y are the position it ends at.
  module->AddActionByTrim(std::make_unique<avg::TweenAction>("FuncName:10 Time:0.3 X:100 Y:-50 scale:0.5 Ease:1"));
  ASSERT_TRUE(PlayToTheEnd());
  engine::GameObject* pic = Backgrounds()->GetImgTransfByName(1);
  ASSERT_NE(pic, nullptr);
  EXPECT_EQ(pic->LocalPosition().x, 100);
  EXPECT_EQ(pic->LocalPosition().y, -50);
  EXPECT_EQ(pic->SizeDelta().x, 640);
  EXPECT_EQ(pic->SizeDelta().y, 360);
  // Position and size are the fourth to seventh fields and carry the panned values, while the 1280
  // and 720 near the end keep the unscaled size. This is the live record, so its thirteenth field
  // holds the real seed 1 and not the 0 of the list form.
  EXPECT_EQ(BGRecord(1), "bg_day+image/bg/common+1+100+-50+640+360+1+0+1+1+1+1+1280+720+Bg");
}

// The same story in each speed mode ends in the same stage and record; in the
// skip modes every fade is over inside its command's Do.
class StageSpeedTest : public StageSceneTest, public ::testing::WithParamInterface<avg::ENUM_SPEEDMODE> {};

TEST_P(StageSpeedTest, EverySpeedModeEndsInTheSameStageAndRecord) {
  SetSpeedMode(GetParam());
  // The first batch fills the stage and the second replaces the background and removes the
  // foreground, leaving the item untouched. The new background gets seed 2, not the freed 1.
  ASSERT_TRUE(Play("Helper.BGSet('bg_day', 0.4, '')\nHelper.FGSet('fg_rain', 0.4)\n"
                   "Helper.ItemAppAll('item_ledger', -1, 0.4)\nHelper.Batch()\n"
                   "Helper.BGDel(0.4, true, 0)\nHelper.BGSet('bg_village', 0.4, 'posx:480')\nHelper.FGDel(0.4)\n"
                   "Helper.Batch()"));
  rt->RunFrames(2);
  // The fixture returns -1 when a seed has no picture, so this means removed and not merely
  // transparent.
  EXPECT_EQ(BGAlpha(1), -1);
  EXPECT_EQ(BGAlpha(2), 1.0f);
  EXPECT_EQ(canvas->FgMgr()->FGImg()->GetTexture(), nullptr);
  EXPECT_EQ(canvas->ItemMgr()->ItemImg()->Alpha(), 1.0f);
  // No FG entry is left, and the layer entry is back at 0 because the second background's fade-in
  // raised its group after the item had raised 2.
  EXPECT_EQ(CommandList(),
            (Texts{"AdjustLayer|layer:0",
                   "Item|path:item_ledger name:Item abname:image/item/ledger x:-1.5 y:30 width:320 height:400 "
                   "layer:-1 a:1",
                   "bg|bg_village+image/bg/village+1+-640+0+1280+720+1+0+1+1+7+0+1280+720+Bg"}));

  // Auto counts as a normal speed here: it must not finish a fade at once.
  const bool skipping = GetParam() == avg::ENUM_SPEEDMODE::SpeedForce || GetParam() == avg::ENUM_SPEEDMODE::SpeedRead;
  // Do is called directly and no frame runs before the checks, so a fade of five seconds can be
  // complete only if Do finished it itself. Comparing with the flag tests both directions: the
  // skip modes must be done, and the others must not be.
  avg::TweenAction fade("Name: FuncName:4 Alpha:0.5 Time:5 ImageType:4");
  fade.Do();
  EXPECT_EQ(fade.state == avg::ActionState::Complete, skipping);
  EXPECT_EQ(canvas->ItemMgr()->ItemImg()->Alpha() == 0.5f, skipping);
}

// Each mode runs as a test of its own with a newly set up stage, so no mode sees what another left
// behind.
INSTANTIATE_TEST_SUITE_P(Modes, StageSpeedTest,
                         ::testing::Values(avg::ENUM_SPEEDMODE::Normal, avg::ENUM_SPEEDMODE::Auto,
                                           avg::ENUM_SPEEDMODE::SpeedForce, avg::ENUM_SPEEDMODE::SpeedRead));

}  // namespace
}  // namespace stagetest
