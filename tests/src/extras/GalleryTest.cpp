// The galleries over the packed sample, headless with a display so taps
// reach the forms: the picture gallery's counts, selection, full-screen list
// with wrap both ways, paging, cells placed by their position, pictures whose
// bundle is missing, and the loaders it holds until it closes; the hub's
// shaped buttons; the movie gallery's locked cells and a movie stopped with
// a tap; the music gallery's window and slider range; and that closing the
// hub gives back everything each gallery loaded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/canvas/Button.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "src/assets/loaders/AbstractResourceLoader.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/extras/appreciate/AppreciateCGSelectRoleSystem.h"
#include "src/extras/appreciate/AppreciateCGMurvSystem.h"
#include "src/extras/appreciate/AppreciateMovieSystem.h"
#include "src/extras/appreciate/AppreciateMusicSystem.h"
#include "src/extras/appreciate/UIAppreciate.h"
#include "src/extras/appreciate/UIAppreciateCG.h"
#include "src/extras/appreciate/UIAppreciateMovie.h"
#include "src/extras/appreciate/UIAppreciateMusic.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/state/GameDataSystem.h"
#include "src/extras/selectrole/SelectRoleSystem.h"
#include "src/story/movie/GameMovie.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using avg::ENUM_APPRECIATECG_VIEWSTATE;

class GalleryTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    testsupport::GameSceneOptions options;
    options.display = true;
    options.startUpPreload = true;
    options.beforeInitData = [this] { AddRows(*avg::GameEntry::DBManager()); };
    SetUpGameScene("extras", AVG_PACKED_DIR, options);
  }
  // A test's own table rows over the sample's, before the systems read them.
  virtual void AddRows(avg::DB_Manager&) {}

  static avg::GameSystemManager* Systems() { return avg::GameEntry::GameSystem(); }
  static avg::AppreciateCGMurvSystem* Pictures() { return Systems()->AppreciateCGSystem(); }
  static avg::GameDataSystem* Data() { return avg::GameEntry::GameDataManager(); }

  avg::UIAppreciateCG* Form() const { return static_cast<avg::UIAppreciateCG*>(fsm->GetUIForm("uiappreciatecg")); }
  const avg::UIAppreciateCGMurvViewData* View() const {
    return Form() ? std::any_cast<avg::UIAppreciateCGMurvViewData>(&Form()->data) : nullptr;
  }
  template <typename F>
  [[nodiscard]] bool Shown(const char* key) {
    return RunUntil([&] {
      avg::BaseUIForm* f = fsm->GetUIForm(key);
      return f && f->transform() && f->isActive() && fsm->IsPause();
    }, 300) && RunUntil([] { return true; }, 3);
  }
  [[nodiscard]] bool Settle() { return RunUntil([] { return true; }, 4); }
};

// A character with three pictures of which the first and third are
// unlocked: the counts read 二 of 三, the cell 二/三; one tap selects it and
// offers the jump, the next opens its two pictures, and paging wraps both
// ways.
TEST_F(GalleryTest, ThreePicturesWithTheFirstAndThirdUnlocked) {
  Data()->UnlockCG(23);
  Data()->UnlockCG(25);
  Pictures()->OpenUIView(2);
  ASSERT_TRUE(Shown<avg::UIAppreciateCG>("uiappreciatecg"));
  ASSERT_NE(View(), nullptr);
  EXPECT_EQ(View()->ViewState, ENUM_APPRECIATECG_VIEWSTATE::CGList);
  EXPECT_EQ(View()->CGData.UnLockNum, 2);
  EXPECT_EQ(View()->CGData.MaxNum, 3);
  ASSERT_EQ(Form()->Cells().size(), 1u);
  EXPECT_EQ(Form()->Cells()[0]->NumText()->GetText(), "二/三");
  ASSERT_TRUE(RunUntil([&] { return Form()->Cells()[0]->Icon()->Owner().ActiveSelf(); }));

  Pictures()->OnCGIconClick(3);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(View()->ViewState, ENUM_APPRECIATECG_VIEWSTATE::CGRefresh);
  EXPECT_TRUE(View()->CGData.isJump);
  EXPECT_TRUE(Form()->Cells()[0]->IsSelected());

  const std::vector<std::uint32_t> expected = {23, 25, 23, 25, 23};
  Pictures()->OnCGIconClick(3);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_TRUE(Settle());
    ASSERT_EQ(View()->ViewState, ENUM_APPRECIATECG_VIEWSTATE::CGDetail) << i;
    EXPECT_EQ(View()->CGDetailData.ImgID, expected[i]) << i;
    EXPECT_EQ(View()->CGDetailData.MaxCount, 2);
    if (i + 1 < expected.size()) Pictures()->NextDetailCGClick();
  }
  // Backwards from the first wraps to the last.
  Pictures()->PreDetailCGClick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(View()->CGDetailData.ImgID, 25u);
  ASSERT_TRUE(RunUntil([&] {
    engine::Image* img = Form()->DetailPicture();
    return img && img->GetSprite() && img->GetColor().r == 1;
  }));
  EXPECT_TRUE(Form()->DetailView()->ActiveSelf());

  Pictures()->ReturnCGDetailView();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Form()->DetailView()->ActiveSelf());
  EXPECT_EQ(Pictures()->CurSelectedID, -1);
  EXPECT_FALSE(View()->CGData.isJump);

  // The sample's pages are roles 1 and 2: right from the last opens the
  // first, left from the first the last.
  Pictures()->RightBtnClick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Pictures()->CurRoleID, 1u);
  Pictures()->LeftBtnClick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Pictures()->CurRoleID, 2u);
}

// Every full-screen showing holds its loader and counts its bundle; closing
// releases them all at once and nothing stays held.
TEST_F(GalleryTest, FullScreenPicturesAreHeldUntilTheGalleryCloses) {
  Data()->UnlockCG(23);
  Data()->UnlockCG(25);
  Pictures()->OpenUIView(2);
  ASSERT_TRUE(Shown<avg::UIAppreciateCG>("uiappreciatecg"));
  Pictures()->OnCGIconClick(3);
  Pictures()->OnCGIconClick(3);
  Pictures()->NextDetailCGClick();
  Pictures()->NextDetailCGClick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Pictures()->HeldLoaderCount(), 3u);
  ASSERT_EQ(Pictures()->BundleRefCounts().count("image/cg/zub"), 1u);
  EXPECT_EQ(Pictures()->BundleRefCounts().at("image/cg/zub"), 3);
  Pictures()->CloseUI();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Pictures()->HeldLoaderCount(), 0u);
  EXPECT_TRUE(Pictures()->BundleRefCounts().empty());
  EXPECT_EQ(fsm->GetUIForm("uiappreciatecg"), nullptr);
}

// A freshly opened or paged page never offers the jump; a cell without an
// unlocked picture ignores taps.
TEST_F(GalleryTest, LockedCellsIgnoreTapsAndPagesOpenWithoutTheJump) {
  Pictures()->OpenUIView(1);
  ASSERT_TRUE(Shown<avg::UIAppreciateCG>("uiappreciatecg"));
  EXPECT_FALSE(View()->CGData.isJump);
  EXPECT_EQ(View()->CGData.UnLockNum, 0);
  Pictures()->OnCGIconClick(1);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Pictures()->CurSelectedID, -1);
  EXPECT_EQ(View()->ViewState, ENUM_APPRECIATECG_VIEWSTATE::CGList);
  ASSERT_EQ(Form()->Cells().size(), 2u);
  EXPECT_FALSE(Form()->Cells()[0]->Icon()->Owner().ActiveSelf());
  EXPECT_EQ(Form()->Cells()[1]->NumText()->GetText(), "") << "a cell of one picture shows no count";
}

class GalleryRowsTest : public GalleryTest {
 protected:
  void AddRows(avg::DB_Manager& db) override {
    // Page 9: cells at positions 3 and 0 in id order, and a duplicate of 0;
    // the picture of the first names a bundle that does not exist.
    avg::S_ImageResource_DB missing;
    missing.Id = 90;
    missing.Name = "cg_missing";
    missing.Path = "image/cg/missing";
    db.ImageResourceDB.AddData(missing);
    auto cell = [](std::uint32_t id, int index, std::vector<std::uint32_t> images) {
      avg::S_AppreciateCG_DB row;
      row.id = id;
      row.Index = index;
      row.IconName = "cg_icon_zub_01";
      row.CGNumber = static_cast<int>(images.size());
      row.CGIDList = std::move(images);
      row.CGTypeID = 9;
      row.CGJumpFuncName = "";
      return row;
    };
    db.AppreciateCGDB.AddData(cell(90, 3, {90}));
    db.AppreciateCGDB.AddData(cell(91, 0, {23}));
    db.AppreciateCGDB.AddData(cell(92, 0, {25}));
    avg::S_AppreciateCGType_DB page;
    page.id = 9;
    page.RoleID = 9;
    page.CGCount = 2;
    page.CGTypePicName = "cgtype_zub";
    db.AppreciateCGTypeDB.AddData(page);
    // Twenty pieces of music.
    db.AppreciateMusicDB.Clear();
    for (std::uint32_t id = 1; id <= 20; ++id) {
      avg::S_AppreciateMusic_DB m;
      m.id = id;
      m.MusicName = "piece " + std::to_string(id);
      m.MusicResourcesName = 1;
      db.AppreciateMusicDB.AddData(m);
    }
  }
};

// Cells go by their position, whatever the id order; a position taken twice
// keeps the first cell; a picture whose bundle is missing counts as locked,
// with a log.
TEST_F(GalleryRowsTest, CellsGoByPositionAndAMissingBundleShowsLocked) {
  Data()->UnlockCG(23);
  Data()->UnlockCG(90);
  const std::vector<avg::AppreciateCGPicData> list = Pictures()->SubList(9);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].CGId, 91u);
  EXPECT_EQ(list[0].Index, 0);
  EXPECT_EQ(list[1].CGId, 90u);
  EXPECT_EQ(list[1].Index, 3);
  EXPECT_EQ(list[1].UnLockNum, 0);
  EXPECT_TRUE(list[1].IconName.empty());
  EXPECT_EQ(log->Count("names the bundle \"image/cg/missing\", which is missing"), 1);

  Pictures()->OpenUIView(9);
  ASSERT_TRUE(Shown<avg::UIAppreciateCG>("uiappreciatecg"));
  ASSERT_EQ(Form()->Cells().size(), 4u);
  const bool shown[] = {true, false, false, true};
  for (std::size_t i = 0; i < 4; ++i)
    EXPECT_EQ(Form()->Cells()[i]->Transf()->ActiveSelf(), shown[i]) << "cell " << i;
  EXPECT_EQ(Form()->Cells()[3]->CGDetailID(), 90u);
  Pictures()->OnCGIconClick(90);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Pictures()->CurSelectedID, -1) << "a cell with only a missing picture ignores taps";
}

// 20 rows: the slider runs 0..12 and 12.7 shows rows 12 to 19.
TEST_F(GalleryRowsTest, TwentyPiecesSlideFromZeroToTwelve) {
  avg::AppreciateMusicSystem* music = Systems()->AppreciateMusicSystem();
  EXPECT_EQ(music->MinSliderValue(), 0);
  EXPECT_EQ(music->MaxSliderValue(), 12);
  Data()->UnlockBGM(13);
  music->OpenUIView();
  ASSERT_TRUE(Shown<avg::UIAppreciateMusic>("uiappreciatemusic"));
  auto* form = static_cast<avg::UIAppreciateMusic*>(fsm->GetUIForm("uiappreciatemusic"));
  form->OnSliderValueChange(12.7f);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(music->CurSliderValue(), 12);
  ASSERT_EQ(form->Slots().size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(form->Slots()[i]->DataId(), 13u + i) << i;
  EXPECT_EQ(form->Slots()[0]->NameText()->GetText(), "piece 13");
  EXPECT_EQ(form->Slots()[1]->NameText()->GetText(), "？？？？？？");
}

// The sample's four pieces are fewer than the window: nothing to slide.
TEST_F(GalleryTest, FewerPiecesThanSlotsGiveASliderOfZeroToZero) {
  avg::AppreciateMusicSystem* music = Systems()->AppreciateMusicSystem();
  EXPECT_EQ(music->MaxSliderValue(), 0);
  EXPECT_TRUE(music->SubDataList(4).empty());
  EXPECT_EQ(music->SubDataList(0).size(), 4u);
}

// A first tap selects (also a locked piece), the second plays a heard one.
TEST_F(GalleryTest, MusicSelectsThenPlays) {
  avg::AppreciateMusicSystem* music = Systems()->AppreciateMusicSystem();
  music->OpenUIView();
  ASSERT_TRUE(Shown<avg::UIAppreciateMusic>("uiappreciatemusic"));
  auto* form = static_cast<avg::UIAppreciateMusic*>(fsm->GetUIForm("uiappreciatemusic"));
  EXPECT_FALSE(form->Highlight()->ActiveSelf());
  music->OnMusicSingleClick(3);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(music->SelectID(), 3u);
  EXPECT_TRUE(form->Highlight()->ActiveSelf());
  EXPECT_EQ(form->Highlight()->Parent(), form->Slots()[2]->Transf());
  ASSERT_TRUE(RunUntil([&] { return form->Picture()->Owner().ActiveSelf(); }));
  music->CloseUI();
  ASSERT_TRUE(Settle());
  music->OpenUIView();
  ASSERT_TRUE(Shown<avg::UIAppreciateMusic>("uiappreciatemusic"));
  form = static_cast<avg::UIAppreciateMusic*>(fsm->GetUIForm("uiappreciatemusic"));
  EXPECT_FALSE(form->Highlight()->ActiveSelf()) << "a reopened gallery shows no selection";
  EXPECT_EQ(music->SelectID(), 3u);
}

// Locked movies show "null" and ignore taps; an unlocked one plays and a
// tap on the mask stops it.
TEST_F(GalleryTest, MovieCellsLockedAndPlayedAndStoppedWithATap) {
  avg::AppreciateMovieSystem* movies = Systems()->AppreciateMovieSystem();
  for (const avg::AppreciateMovieSingleData& d : movies->SubDataList()) {
    EXPECT_FALSE(d.IsUnlock);
    EXPECT_EQ(d.IconName, "null");
    EXPECT_EQ(d.IconPressName, "null");
    EXPECT_TRUE(d.MoviePath.empty());
  }
  Data()->UnlockMovie(14);
  movies->OpenUIView();
  ASSERT_TRUE(Shown<avg::UIAppreciateMovie>("uiappreciatemovie"));
  auto* form = static_cast<avg::UIAppreciateMovie*>(fsm->GetUIForm("uiappreciatemovie"));
  ASSERT_EQ(form->Cells().size(), 2u);
  avg::GameMovie* player = avg::GameEntry::GameMovieMgr();
  ASSERT_NE(player, nullptr);
  form->Cells()[0]->OnBtnClick();
  rt->RunFrames(2);
  EXPECT_FALSE(player->IsPlay()) << "the locked cell starts nothing";
  form->Cells()[1]->OnBtnClick();
  ASSERT_TRUE(RunUntil([&] { return player->IsPlay(); }));
  EXPECT_TRUE(form->MaskButton()->Owner().ActiveSelf());
  form->OnMovieMaskClick();
  ASSERT_TRUE(RunUntil([&] { return !player->IsPlay(); }));
  EXPECT_FALSE(form->MaskButton()->Owner().ActiveSelf());
}

// A tap on a transparent corner of a shaped gallery button does not press
// it; one on its middle does.
TEST_F(GalleryTest, TheHubsShapedButtonsReactOnlyWhereTheyAreDrawn) {
  ui->ShowUIForms<avg::UIAppreciate>();
  ASSERT_TRUE(Shown<avg::UIAppreciate>("uiappreciate"));
  rt->RunFrames(2);
  // MUSIC is 280 wide at (-360, 30) from the middle; screen y counts up.
  engine::Input::InjectTap({640 - 360 - 135, 360 + 30 + 135});
  rt->RunFrames(30);
  EXPECT_EQ(fsm->GetUIForm("uiappreciatemusic"), nullptr);
  engine::Input::InjectTap({640 - 360, 360 + 30});
  ASSERT_TRUE(Shown<avg::UIAppreciateMusic>("uiappreciatemusic"));
}

// What the resource module holds.
struct Held {
  std::size_t assets = 0, bundles = 0, loaders = 0;
  static Held Now() {
    return {engine::Asset::LiveCount(), engine::AssetBundle::AllLoaded().size(),
            avg::AbstractResourceLoader::LiveLoadersCount()};
  }
  bool operator==(const Held&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Held& h) {
  return out << h.assets << " assets, " << h.bundles << " bundles, " << h.loaders << " loaders";
}

// Each gallery opened from the hub, used (pictures full screen and paged, a
// movie played and stopped, a tune played) and closed by its back, then the
// hub closed by its own: the resource module holds what it held before the
// hub opened, a few frames later and without waiting for its periodic
// collection.
TEST_F(GalleryTest, ClosingTheHubGivesBackEverythingEachGalleryLoaded) {
  Data()->UnlockCG(23);
  Data()->UnlockCG(25);
  Data()->UnlockMovie(14);
  Data()->UnlockBGM(2);
  struct Case {
    const char* what;
    std::function<void()> visit;
  };
  const Case cases[] = {
      {"the role selection and the picture gallery",
       [this] {
         Systems()->AppreciateCGSelectRoleSystem()->OpenUIView();
         ASSERT_TRUE(Shown<void>("uiselectrole"));
         Systems()->SelectRoleSystem()->CloseUI();
         ASSERT_TRUE(Settle());
         Pictures()->OpenUIView(2);
         ASSERT_TRUE(Shown<avg::UIAppreciateCG>("uiappreciatecg"));
         ASSERT_TRUE(RunUntil([&] { return Form()->Cells()[0]->Icon()->Owner().ActiveSelf(); }));
         Pictures()->OnCGIconClick(3);
         Pictures()->OnCGIconClick(3);
         ASSERT_TRUE(RunUntil([&] {
           engine::Image* img = Form()->DetailPicture();
           return img && img->GetSprite() && img->GetColor().r == 1;
         }));
         Pictures()->NextDetailCGClick();
         ASSERT_TRUE(RunUntil([&] { return Form()->DetailPicture()->GetColor().r == 1; }));
         ASSERT_TRUE(Settle());
         Form()->OnDetailCloseClick();
         ASSERT_TRUE(Settle());
         Form()->OnReturnClick();
       }},
      {"the movie gallery",
       [this] {
         Systems()->AppreciateMovieSystem()->OpenUIView();
         ASSERT_TRUE(Shown<avg::UIAppreciateMovie>("uiappreciatemovie"));
         auto* form = static_cast<avg::UIAppreciateMovie*>(fsm->GetUIForm("uiappreciatemovie"));
         avg::GameMovie* player = avg::GameEntry::GameMovieMgr();
         form->Cells()[1]->OnBtnClick();
         ASSERT_TRUE(RunUntil([&] { return player->IsPlay(); }));
         rt->RunFrames(10);
         form->OnMovieMaskClick();
         ASSERT_TRUE(RunUntil([&] { return !player->IsPlay(); }));
         form->OnBtnReturnClick();
       }},
      {"the music gallery",
       [this] {
         avg::AppreciateMusicSystem* music = Systems()->AppreciateMusicSystem();
         music->OpenUIView();
         ASSERT_TRUE(Shown<avg::UIAppreciateMusic>("uiappreciatemusic"));
         music->OnMusicSingleClick(2);
         music->OnMusicSingleClick(2);
         ASSERT_TRUE(Settle());
         auto* form = static_cast<avg::UIAppreciateMusic*>(fsm->GetUIForm("uiappreciatemusic"));
         ASSERT_TRUE(RunUntil([&] { return form->Picture()->Owner().ActiveSelf(); }));
         music->CloseUI();
       }},
  };
  ASSERT_TRUE(Settle());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Held before = Held::Now();
    ui->ShowUIForms<avg::UIAppreciate>();
    ASSERT_TRUE(Shown<avg::UIAppreciate>("uiappreciate"));
    auto* hub = static_cast<avg::UIAppreciate*>(fsm->GetUIForm("uiappreciate"));
    EXPECT_NE(Held::Now(), before) << "the hub loads its own pictures";
    c.visit();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Settle());
    hub->OnReturnClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(fsm->GetUIForm("uiappreciate"), nullptr) << "the closed hub is not kept";
    EXPECT_EQ(Held::Now(), before);
  }
}

}  // namespace
