// The chapter screen, the affection screen, the bloom stages and the name
// input over the packed sample, headless with a display: pages of the list
// and the slider, locked entries, the panel stack and the back key, the
// confirm question and the chapter start, the roster unlocks, the pictures
// by affection value, and the name filter.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "src/assets/GameSystemDefine.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/extras/feeling/FeelingSystem.h"
#include "src/extras/feeling/UIFeeling.h"
#include "src/extras/marching/MarchingSystem.h"
#include "src/extras/marching/UIMarchingSelk.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/IProcessTransfer.h"
#include "src/story/nameinput/NameInputSystem.h"
#include "src/story/nameinput/UINameInput.h"
#include "engine/canvas/Text.h"
#include "src/ui/ENUM_COMMON_TEXTTYPE.h"
#include "src/ui/GameCommonTextSystem.h"
#include "tests/support/GameSceneFixture.h"

namespace {

using avg::ENUM_MARCHINGSELK_VIEWSTATE;

// Stands in for the process transfer while it lives: records the returns to
// the title and the chapter starts it is asked for.
class RecordingTransfer : public avg::IProcessTransfer {
 public:
  // The arguments of one chapter start. The strings are copied, because the views handed to the
  // call need not outlive it.
  struct Start {
    std::string script, func;
    std::map<std::string, int> flags;
    std::string name;
  };
  int homes = 0;
  std::vector<Start> starts;
  void HomeTransferToDungeonByNew(std::string_view, std::string_view) override {}
  void HomeTransferToDungeonByLoad(int) override {}
  void HomeTransferToDungeonByAppreciateCG(std::string_view, std::string_view) override {}
  void HomeTransferToDungeonByMarching(std::string_view script, std::string_view func,
                                       const std::map<std::string, int>& flags, std::string_view name) override {
    // The start from the title and the start from the story below go into the same list, so an
    // empty list proves that neither was asked for.
    starts.push_back({std::string(script), std::string(func), flags, std::string(name)});
  }
  void DungeonTrasnferToDungeonByMarching(std::string_view script, std::string_view func,
                                          const std::map<std::string, int>& flags, std::string_view name) override {
    starts.push_back({std::string(script), std::string(func), flags, std::string(name)});
  }
  void DungeonTransferToDungeonByLoad(int) override {}
  void DungeonTransferToDungeonByHistory(const avg::GameScriptNode&) override {}
  void DungeonTransferToDungeonByFunc(std::string_view) override {}
  void DungeonTransferToDungeonByScriptAndFunc(std::string_view, std::string_view) override {}
  void DungeonTransferToHome() override { ++homes; }
  void DungeonTransferToSDKLogin() override {}
};

// Builds the game scene over the packed sample. A derived fixture changes the tables through
// AddRows, and the tests then call the screen systems directly or press keys on their forms.
class ChapterScreenTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    testsupport::GameSceneOptions options;
    options.display = true;
    options.startUpPreload = true;
    // The rows go in before the data is set up, so the systems that read the tables afterwards see
    // the changed ones.
    options.beforeInitData = [this] { AddRows(*avg::GameEntry::DBManager()); };
    SetUpGameScene("chapters", AVG_PACKED_DIR, options);
  }
  // Called from SetUp and not from a constructor, so the override of a derived fixture is reached.
  virtual void AddRows(avg::DB_Manager&) {}
  static avg::GameSystemManager* Systems() { return avg::GameEntry::GameSystem(); }
  static avg::UIMarchingSelkSystem& Chapters() { return Systems()->MarchingSystem()->Screen(); }
  static avg::GameDataSystem* Data() { return avg::GameEntry::GameDataManager(); }
  // Lets pending work through without waiting for a particular state: the condition is already
  // true, and four frames are the limit.
  [[nodiscard]] bool Settle() { return RunUntil([] { return true; }, 4); }
  // The cast is unchecked, so the name must be that of this form's type. Null while the form is
  // not there, which the tests use to wait for it.
  avg::UIMarchingSelk* Form() const { return static_cast<avg::UIMarchingSelk*>(fsm->GetUIForm("uimarchingselk")); }
};

// Twenty-five text chapters replace the sample's, every other one unlocked.
class TwentyFiveChapters : public ChapterScreenTest {
 protected:
  void AddRows(avg::DB_Manager& db) override {
    // The sample's chapters go first, so the list holds exactly the 25 rows added here and their
    // positions are known.
    db.MarchingSelkChapterDB.Clear();
    for (std::uint32_t id = 1; id <= 25; ++id) {
      avg::S_MarchingSelkChapter_DB row;
      row.id = id;
      row.YearName = "Chapter " + std::to_string(id);
      row.DataType = 2;
      row.DetailID = 1;
      // Odd ids carry the flag that the tests treat as unlocked, even ids a flag that is not set
      // in these tests, so open and locked entries take turns.
      row.FlagName = id % 2 ? "行軍録5-garv" : "never_set";
      db.MarchingSelkChapterDB.AddData(row);
    }
  }
};

TEST_F(TwentyFiveChapters, TheSliderRunsOverThePagesAndAPageListsFromItsLastItemDown) {
  avg::UIMarchingSelkSystem& chapters = Chapters();
  ASSERT_EQ(chapters.ChapterItems().size(), 25u);
  // A page shows 11 items, so the last page can start at 25 - 11 = 14.
  EXPECT_EQ(chapters.SliderCount(), 14);
  struct Case {
    float value;
    int first, last;
  };
  // 3.2 lands on index 4, so a value between two steps is rounded up.
  for (const Case& c : std::vector<Case>{{0.0f, 0, 10}, {3.2f, 4, 14}, {14.0f, 14, 24}}) {
    chapters.OnChapterSliderValueChange(c.value);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(chapters.ChapterSliderIndex(), c.first) << c.value;
    const auto page = chapters.GetChapterItemList(chapters.ChapterSliderIndex());
    ASSERT_EQ(page.size(), 11u) << c.value;
    // The page runs backwards, and ids start at 1 where positions start at 0. For the first case
    // it covers positions 0 to 10, so its front is id 11 and its back id 1.
    EXPECT_EQ(page.front()->ChapterItemId, static_cast<std::uint32_t>(c.last + 1)) << c.value;
    EXPECT_EQ(page.back()->ChapterItemId, static_cast<std::uint32_t>(c.first + 1)) << c.value;
  }
}

TEST_F(TwentyFiveChapters, LockedTextItemsShowQuestionMarksAndIgnoreTaps) {
  Data()->AddMainDataFlag(avg::GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[0], 1);
  Systems()->MarchingSystem()->StartOpenUIView();
  // The form arrives some frames after the request and its cells later still, so both are waited
  // for before a cell is read.
  ASSERT_TRUE(RunUntil([&] { return Form() && Form()->Cells().size() == 11u; }, 300));
  // Position 0 holds item 11 (odd: unlocked), position 1 item 10 (locked).
  const auto& cells = Form()->Cells();
  EXPECT_EQ(cells[0]->TextLabel()->GetText(), "Chapter 11");
  // A locked text entry hides its name behind three lines of question marks.
  EXPECT_EQ(cells[1]->TextLabel()->GetText(), "?\n?\n?\n");
  cells[1]->OnClick();
  ASSERT_TRUE(Settle());
  // Depth 1 is the chapter list itself; a detail panel would make it 2.
  EXPECT_EQ(Chapters().StackDepth(), 1u) << "a locked chapter opens nothing";
  cells[0]->OnClick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Chapters().GetMarchingSelkUIState(), ENUM_MARCHINGSELK_VIEWSTATE::ChapterDetail);
}

// The sample: detail 1 lets the player choose, detail 3 follows Garv.
TEST_F(ChapterScreenTest, TheBackKeyPopsThePanelsInReverse) {
  Data()->AddMainDataFlag(avg::GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[0], 1);
  avg::UIMarchingSelkSystem& chapters = Chapters();
  chapters.StartOpenUIView();
  ASSERT_TRUE(RunUntil([&] { return Form() != nullptr; }, 300));
  // Each of the three calls puts a panel on the stack above the chapter list: the detail, the role
  // choice and the affection choice, 4 with the list.
  chapters.OnChapterItemClick(1);
  chapters.OnMarchingSelkRoleIconClick();
  chapters.OnRoleClick(2);
  EXPECT_EQ(chapters.StackDepth(), 4u);
  // The key acts on the form on top once it is there.
  ASSERT_TRUE(RunUntil([&] { return ui->GetCurUIFormNamesBySta() == "uimarchingselk"; }, 300));
  const std::vector<ENUM_MARCHINGSELK_VIEWSTATE> expected = {
      ENUM_MARCHINGSELK_VIEWSTATE::SelectRole, ENUM_MARCHINGSELK_VIEWSTATE::ChapterDetail,
      ENUM_MARCHINGSELK_VIEWSTATE::Chapter};
  // The affection panel is on top at the start, so the expected states begin with the one below
  // it.
  for (ENUM_MARCHINGSELK_VIEWSTATE state : expected) {
    engine::Input::InjectKeyPress(engine::KeyCode::Escape);
    // The state must change before the next key press is injected, or two presses could meet the
    // same panel.
    ASSERT_TRUE(RunUntil([&] { return chapters.GetMarchingSelkUIState() == state; }, 30));
    ASSERT_TRUE(Settle());
    // The stack's state and the panel that is really shown have to agree.
    EXPECT_TRUE(Form()->Panel(state)->ActiveSelf());
  }
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  ASSERT_TRUE(RunUntil([&] { return Form() == nullptr; }, 30)) << "the first panel's back key unloads the form";
  EXPECT_EQ(chapters.StackDepth(), 0u);
}

TEST_F(ChapterScreenTest, TheConfirmQuestionNamesTheChoicesAndCarriesTheRoleAndAffection) {
  Data()->AddMainDataFlag(avg::GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[0], 1);
  avg::UIMarchingSelkSystem& chapters = Chapters();
  chapters.StartOpenUIView();
  // The name is set before the chapter is chosen, and the check near the end shows that the
  // choices leave it alone.
  chapters.SetInputName("ミラ");
  chapters.OnChapterItemClick(1);
  chapters.OnMarchingSelkRoleIconClick();
  chapters.OnRoleClick(1);
  chapters.OnMarchingSelkFeelingMaxClick();
  ASSERT_TRUE(Settle());
  // The marks are filled by number: the chapter, the title of its detail, the role and the word
  // for the affection level.
  const std::string text = chapters.SendDataInfoConvert("{0}|{1}|{2}|{3}");
  EXPECT_EQ(text, "Chapter 1|The Last Ferry|Garv|高");
  // These are the flags the chapter would start with: the chosen role by number and that role's
  // own affection flag, with the detail's high value of 80.
  const std::map<std::string, int> flags = {{"行軍録キャラ", 1}, {"好感度GARV", 80}};
  EXPECT_EQ(chapters.PendingFlags(), flags);
  EXPECT_EQ(chapters.Response().ScriptName, "1");
  EXPECT_EQ(chapters.Response().FuncName, "branch.jetty");
  EXPECT_EQ(chapters.InputName().value_or(""), "ミラ");
  // Low affection carries the detail's low value.
  chapters.OnMarchingSelkFeelingMinClick();
  // The second choice overwrites the value under the same flag, from 80 to 20, so the player can
  // change his mind without leaving both behind.
  EXPECT_EQ(chapters.PendingFlags().at("好感度GARV"), 20);
  EXPECT_EQ(chapters.SendDataInfoConvert("{3}"), "低");
}

TEST_F(ChapterScreenTest, ARoleWithoutAnAffectionFlagStoresOnlyTheRole) {
  Data()->AddMainDataFlag(avg::GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[0], 1);
  avg::UIMarchingSelkSystem& chapters = Chapters();
  chapters.StartOpenUIView();
  chapters.OnChapterItemClick(1);
  // The tap is sent for a role number that has no affection flag; the high affection chosen next
  // then has no flag to be stored under.
  chapters.OnRoleClick(99);
  chapters.OnMarchingSelkFeelingMaxClick();
  const std::map<std::string, int> flags = {{"行軍録キャラ", 99}};
  EXPECT_EQ(chapters.PendingFlags(), flags);
}

TEST_F(ChapterScreenTest, DetailTextsBreakAtEveryMark) {
  struct Case {
    std::string in, out;
  };
  // The text is cut at each "#n", empty pieces are dropped and each piece left gets a newline.
  // "a#n#nb" gives "a", an empty piece and "b", and so "a\nb\n"; a text without a mark still gets
  // its newline.
  for (const Case& c : std::vector<Case>{{"a#n#nb", "a\nb\n"}, {"", ""}, {"#n", ""}, {"one", "one\n"}, {"a#nb#n", "a\nb\n"}})
    EXPECT_EQ(avg::UIMarchingSelkSystem::ConvertChapterDetailContent(c.in), c.out) << c.in;
}

class NoChapters : public ChapterScreenTest {
 protected:
  void AddRows(avg::DB_Manager& db) override { db.MarchingSelkChapterDB.Clear(); }
};

TEST_F(NoChapters, AnEmptyTableGivesAnEmptyListAndASliderOfNoRange) {
  // With no items the count is held at 0 and does not fall below it by the size of a page.
  EXPECT_EQ(Chapters().SliderCount(), 0);
  EXPECT_TRUE(Chapters().GetChapterItemList(0).empty());
}

class BrokenChapter : public ChapterScreenTest {
 protected:
  void AddRows(avg::DB_Manager& db) override {
    avg::S_MarchingSelkChapter_DB row;
    row.id = 40;
    row.YearName = "Nowhere";
    row.DataType = 2;
    // There is no detail with this number.
    row.DetailID = 999;
    // The same flag that opens the odd chapters in the fixture above, so the missing detail is
    // what keeps this one locked.
    row.FlagName = "行軍録5-garv";
    db.MarchingSelkChapterDB.AddData(row);
  }
};

TEST_F(BrokenChapter, AChapterWithoutItsDetailStaysLocked) {
  Data()->AddMainDataFlag(avg::GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[0], 1);
  const auto page = Chapters().GetChapterItemList(0);
  ASSERT_FALSE(page.empty());
  // The row was added behind the sample's chapters, and as a page lists its last item first, it
  // comes out in front.
  EXPECT_EQ(page.front()->ChapterItemId, 40u);
  EXPECT_FALSE(page.front()->isUnlock);
}

// ---- affection

TEST_F(ChapterScreenTest, TheRosterFlagOfRoleThreeAloneUnlocksTheSharedRoute) {
  Data()->AddMainDataFlag(avg::GameSystemDefine::FLAG_FEELING_VYX_UNLOCK, 1);
  avg::FeelingSelkSystem& feeling = Systems()->FeelingSystem()->Screen();
  EXPECT_EQ(Systems()->FeelingSystem()->GetFeelingState(), 1);
  // The unlock list is brought up to date before the cards, whose locked or open state is checked
  // against it below.
  feeling.UpdateUnLockList(0);
  feeling.UpdateRoleList();
  // One role's flag opens the whole shared route of seven roles, in this display order.
  EXPECT_EQ(feeling.UnLockRoles(), (std::vector<std::uint32_t>{5, 1, 2, 3, 7, 4, 6}));
  for (const avg::SingleSelectRoleData& card : feeling.RoleCards()) {
    // The pointer form of any_cast gives null for a card whose data is not a bool, where the other
    // form would throw.
    const bool* unlocked = std::any_cast<bool>(&card.data);
    ASSERT_NE(unlocked, nullptr);
    EXPECT_EQ(*unlocked, card.RoleID >= 1 && card.RoleID <= 7) << card.RoleID;
  }
}

TEST_F(ChapterScreenTest, TheAffectionValueChoosesThePicturesAndRefusalsStaySilent) {
  Data()->AddMainDataFlag(avg::GameSystemDefine::FLAG_FEELING_GARV_UNLOCK, 1);
  // A new save has no affection flag yet, so the role is unlocked but there is no value to choose
  // a picture by.
  Data()->CreateEmptySaveData();
  avg::FeelingSelkSystem& feeling = Systems()->FeelingSystem()->Screen();
  feeling.UpdateUnLockList(0);
  EXPECT_FALSE(feeling.ViewFor(1)) << "no affection flag in this play";
  struct Case {
    int value;
    const char* tree;
    const char* love;
  };
  // The cases sit on the borders: 0 to 49 gives the first pair of pictures, 50 to 100 the second,
  // and a value outside 0 to 100 gives no view at all.
  for (const Case& c : std::vector<Case>{{0, "tree_01", "flower_01"}, {49, "tree_01", "flower_01"},
                                         {50, "tree_02", "flower_02"}, {100, "tree_02", "flower_02"},
                                         {101, nullptr, nullptr}, {-1, nullptr, nullptr}}) {
    Data()->SetSaveDataFlag("好感度GARV", c.value);
    const auto view = feeling.ViewFor(1);
    // A null tree marks a value that has to be refused.
    if (!c.tree) {
      EXPECT_FALSE(view) << c.value;
      continue;
    }
    ASSERT_TRUE(view) << c.value;
    EXPECT_EQ(view->TreeImgName, c.tree) << c.value;
    EXPECT_EQ(view->LoveImgName, c.love) << c.value;
    EXPECT_EQ(view->CharaImgName, "feeling_garv");
  }
  // Role 9 is not unlocked by Garv's flag; role 13 has no flag at all.
  EXPECT_FALSE(feeling.ViewFor(9));
  EXPECT_FALSE(feeling.ViewFor(13));
}

TEST(BloomStages, EachValueFallsInItsStage) {
  struct Case {
    int feeling, stage;
  };
  // Above zero each stage covers two values, so the stage is half the value rounded up: 3 gives 2
  // and 7 gives 4. It stops at 5, which 9 reaches and 40 does not pass, and values below zero stay
  // at stage 0.
  for (const Case& c : std::vector<Case>{{-5, 0}, {0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3},
                                         {6, 3}, {7, 4}, {8, 4}, {9, 5}, {40, 5}})
    EXPECT_EQ(avg::UIFeeling::StageOf(c.feeling), c.stage) << c.feeling;
}

// ---- name input

TEST_F(ChapterScreenTest, TheNameFilterRefusesWithTheTipOfItsRule) {
  avg::NameInputSystem* names = avg::NameInputSystem::Instance();
  ASSERT_NE(names, nullptr);
  // The word "ばか" must be found inside a longer name too, as in "あばかい" below.
  names->SetWords({"", "ばか"});
  avg::GameCommonTextSystem* texts = Systems()->GameCommonTextSystem();
  auto tip = [&](avg::ENUM_COMMON_TEXTTYPE t) { return "※" + texts->GetCommonText(t); };
  const std::string illegal = tip(avg::ENUM_COMMON_TEXTTYPE::InputNameHasIllegalCharacter);
  struct Case {
    std::string name;
    std::string tip;  // empty: accepted
  };
  // The half-width letter and the digit are refused while full-width letters pass. Five characters
  // are the longest name allowed, six give the length tip, and line breaks and control characters
  // count as illegal.
  const std::vector<Case> cases = {
      {"ミラa", illegal},
      {"7", illegal},
      {"あばかい", illegal},
      {"あいうえおか", tip(avg::ENUM_COMMON_TEXTTYPE::InputNameExceedLength)},
      {"", tip(avg::ENUM_COMMON_TEXTTYPE::InputNameNotNull)},
      {"ＡＢＣＤＥ", ""},
      {"あいうえお", ""},
      {"あい\nう", illegal},
      {"あ\x01い", illegal},
  };
  names->OpenUIByXJL();
  const auto form = [&] { return static_cast<avg::UINameInput*>(fsm->GetUIForm("uinameinput")); };
  // The tip label is read in the loop, so the form has to be there with its label first.
  ASSERT_TRUE(RunUntil([&] { return form() && form()->Tip(); }, 300));
  for (const Case& c : cases) {
    // Opened again for every case, as an accepted name has to show no tip, not even the one of the
    // case before.
    names->OpenUI();
    ASSERT_TRUE(Settle());
    const bool passes = names->FilterInputName(c.name);
    // The filter lets an empty name through; it is sending it that brings up the tip for a missing
    // name.
    if (passes && c.name.empty()) names->SendName();
    ASSERT_TRUE(Settle());
    // That is why an empty name is expected to pass here although its case carries a tip.
    EXPECT_EQ(passes, c.tip.empty() || c.name.empty()) << c.name;
    EXPECT_EQ(form()->Tip()->GetText(), c.tip) << c.name;
  }
  EXPECT_EQ(avg::NameInputSystem::Utf16Units("あいうえお"), 5u);
  // This character lies outside the 16-bit range and takes a surrogate pair, so it uses up two
  // units of a name's length.
  EXPECT_EQ(avg::NameInputSystem::Utf16Units("😀"), 2u);
  // The carriage return and the line feed form one group, which makes three groups out of four
  // characters.
  EXPECT_EQ(avg::NameInputSystem::GetItemGroupByContent("a\r\nb").size(), 3u);
}

TEST_F(ChapterScreenTest, ANameConfirmedForTheStoryIsKeptInTheSaveAndTheMainData) {
  avg::NameInputSystem* names = avg::NameInputSystem::Instance();
  ASSERT_NE(names, nullptr);
  // The confirmed name and its flag are written into a save, so one has to exist first.
  Data()->CreateEmptySaveData();
  names->OpenUIByAction();
  names->ChangeInputName("  ミラ  ");
  // The blanks at both ends are removed as the name is taken in, before it is confirmed.
  EXPECT_EQ(names->InputName(), "ミラ");
  names->OnSendNameConfirmSuccess();
  EXPECT_EQ(Data()->GetRoleNameBySaveData(), "ミラ");
  EXPECT_EQ(Data()->MainDataMgr()->GetPlayerName(), "ミラ");
  // Marks the name as the player's own; the default name stores 1 here, as a later test checks.
  EXPECT_EQ(Data()->GetSaveDataFlag("def_name"), 0);
}

TEST_F(ChapterScreenTest, ANameConfirmedForAChapterGoesToTheChapterScreen) {
  avg::NameInputSystem* names = avg::NameInputSystem::Instance();
  names->OpenUIByXJL();
  names->ChangeInputName("ゾフ");
  names->OnSendNameConfirmSuccess();
  // Opened for a chapter, the form hands its name to the chapter screen, which takes it along when
  // the chapter starts.
  EXPECT_EQ(Chapters().InputName().value_or(""), "ゾフ");
  EXPECT_EQ(names->State(), avg::NameInputSystemState::XJL);
}

TEST_F(ChapterScreenTest, TheDefaultNamePassesTheFilterAndIsMarkedAsTheDefault) {
  avg::NameInputSystem* names = avg::NameInputSystem::Instance();
  ASSERT_NE(names, nullptr);
  Data()->CreateEmptySaveData();
  names->OpenUIByAction();
  names->PrefabName();
  const std::string name = names->InputName();
  EXPECT_EQ(name, Systems()->GameCommonTextSystem()->GetCommonText(avg::ENUM_COMMON_TEXTTYPE::ProtagonistDefaultName));
  // The filter passes an empty name, so without this check a missing default text would go
  // unnoticed in the next line.
  ASSERT_FALSE(name.empty());
  EXPECT_TRUE(names->FilterInputName(name)) << "the default-name button offers a name the filter refuses";
  names->OnSendNameConfirmSuccess();
  EXPECT_EQ(Data()->GetSaveDataFlag("def_name"), 1);
  EXPECT_EQ(Data()->MainDataMgr()->GetPlayerName(), name);
}

TEST_F(ChapterScreenTest, LeavingTheNameInputReturnsToTheTitleOnlyFromTheStory) {
  avg::NameInputSystem* names = avg::NameInputSystem::Instance();
  ASSERT_NE(names, nullptr);
  // Replaces the real transfer until the end of the test, so a return to the title is counted and
  // not carried out.
  RecordingTransfer transfers;
  names->OpenUIByXJL();
  ASSERT_TRUE(RunUntil([&] { return fsm->GetUIForm("uinameinput") != nullptr; }, 300));
  names->OnReturnMainConfirmSuccess();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(transfers.homes, 0) << "from the chapter screen the form only closes";
  avg::BaseUIForm* form = fsm->GetUIForm("uinameinput");
  // Closing may unload the form or just switch it off, and both are accepted.
  EXPECT_TRUE(!form || !form->isActive());
  names->OpenUIByAction();
  names->ChangeInputName("ミラ");
  names->OnReturnMainConfirmSuccess();
  EXPECT_EQ(transfers.homes, 1);
  // Leaving also drops the typed name, so it does not turn up when the form is next opened.
  EXPECT_EQ(names->InputName(), "");
}

TEST_F(ChapterScreenTest, AConfirmedChapterStartsOnlyFromTheTitleOrTheStory) {
  Data()->AddMainDataFlag(avg::GameSystemDefine::FLAG_MARCHINGSELK_UNLOCK[0], 1);
  RecordingTransfer transfers;
  avg::UIMarchingSelkSystem& chapters = Chapters();
  chapters.StartOpenUIView();
  chapters.OnChapterItemClick(3);
  chapters.OnMarchingSelkRoleIconClick();
  // Chapter 3 has a detail with a fixed role, so the tap on the role icon skips the role choice
  // and goes straight to the affection panel.
  EXPECT_EQ(chapters.GetMarchingSelkUIState(), ENUM_MARCHINGSELK_VIEWSTATE::Feeling) << "the chapter fixes Garv";
  chapters.OnMarchingSelkFeelingMaxClick();
  // A refused question or an answer without the flags starts nothing; no
  // title or story process runs here, so a yes starts nothing either.
  chapters.SendDataCallback(false, chapters.PendingFlags());
  // The answer carries its data as a value of any type; one that is not the flag map must be
  // ignored and must not throw.
  chapters.SendDataCallback(true, std::string("not the flags"));
  chapters.SendDataCallback(true, chapters.PendingFlags());
  EXPECT_TRUE(transfers.starts.empty());
  // The refused and the wrong answers leave the choices as they were: role 1 from the detail and
  // this detail's own high value of 100, where chapter 1 gives 80.
  EXPECT_EQ(chapters.PendingFlags(), (std::map<std::string, int>{{"行軍録キャラ", 1}, {"好感度GARV", 100}}));
}

}  // namespace
