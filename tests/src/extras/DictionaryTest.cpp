// The glossary over the packed sample, headless with a display: the window
// of eleven and its slider, locked, new and seen entries, the tabs' new
// marks and the type kept between openings; the detail panel and its
// picture (a slower earlier load never replaces the picture shown now);
// the story side: a line's three terms coloured once each, the pop-up's
// previous and next, the terms dropped when the line completes; the two
// lists in the main data file; rows the tables got wrong, told once.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/canvas/Button.h"
#include "engine/canvas/RawImage.h"
#include "engine/canvas/Slider.h"
#include "engine/canvas/Text.h"
#include "engine/core/GameObject.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/extras/dictionary/DictionarySystem.h"
#include "src/extras/dictionary/UICiDian.h"
#include "src/extras/dictionary/UICidianDetail.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMainData.h"
#include "src/story/talk/TalkSystem.h"
#include "tests/support/GameSceneFixture.h"

namespace {

class DictionaryTest : public testsupport::GameSceneTest {
 protected:
  void SetUp() override {
    testsupport::GameSceneOptions options;
    options.display = true;
    options.startUpPreload = true;
    options.beforeInitData = [this] { AddRows(*avg::GameEntry::DBManager()); };
    SetUpGameScene("glossary", AVG_PACKED_DIR, options);
  }
  // Type 9: twelve entries 901..912; type 8: thirty entries 801..830; type
  // 7: five entries 701..705. The sample's own types stay.
  virtual void AddRows(avg::DB_Manager& db) {
    auto type = [&](std::uint32_t id, const char* name) {
      avg::S_DictionaryType_DB t;
      t.id = id;
      t.TypeName = name;
      db.DictionaryTypeDB.AddData(t);
    };
    type(7, "Five");
    type(8, "Thirty");
    type(9, "Twelve");
    auto entries = [&](std::uint32_t type, std::uint32_t first, int count) {
      for (int i = 0; i < count; ++i) {
        avg::S_DictionaryResource_DB e;
        e.id = first + static_cast<std::uint32_t>(i);
        e.ListNum = type;
        e.Name = "entry " + std::to_string(e.id);
        e.Title = "Title " + std::to_string(e.id);
        e.Content = "one#n#ntwo";
        e.PicName = i % 2 ? "dic_bell_missing" : "dic_rope";
        db.DictionaryResourceDB.AddData(e);
      }
    };
    entries(9, 901, 12);
    entries(8, 801, 30);
    entries(7, 701, 5);
  }

  static avg::DictionarySystem* Dic() { return avg::GameEntry::GameSystem()->DictionarySystem(); }
  static avg::TalkSystem* Talk() { return avg::GameEntry::GameSystem()->TalkSystem(); }
  static avg::GameDataSystem* Data() { return avg::GameEntry::GameDataManager(); }
  avg::UICiDian* Form() const { return dynamic_cast<avg::UICiDian*>(fsm->GetUIForm("uicidian")); }
  avg::UICidianDetail* Popup() const { return dynamic_cast<avg::UICidianDetail*>(fsm->GetUIForm("uicidiandetail")); }

  [[nodiscard]] bool Shown(const char* key) {
    return RunUntil([&] {
      avg::BaseUIForm* f = fsm->GetUIForm(key);
      return f && f->transform() && f->isActive() && fsm->IsPause();
    }, 300) && Settle();
  }
  // A few frames: the forms' buttons bind their taps at their first frame.
  [[nodiscard]] bool Settle() {
    rt->RunFrames(3);
    return true;
  }
  [[nodiscard]] bool Open(std::uint32_t type) {
    Dic()->ShowDicUI();
    if (!Shown("uicidian")) return false;
    Dic()->OnDicTypeClick(type);
    return Settle();
  }
  // The ids of the slots shown, in order.
  std::vector<std::uint32_t> SlotIds() const {
    std::vector<std::uint32_t> ids;
    for (const auto& slot : Form()->Slots())
      if (slot->Transf()->ActiveSelf() && slot->Data()) ids.push_back(slot->Data()->DicID);
    return ids;
  }
  static std::vector<std::uint32_t> Range(std::uint32_t first, std::uint32_t last) {
    std::vector<std::uint32_t> ids;
    for (std::uint32_t id = first; id <= last; ++id) ids.push_back(id);
    return ids;
  }
  const avg::DictionaryTypeViewModel* TabOf(std::uint32_t type) const {
    for (const auto& tab : Form()->Tabs())
      if (tab->Data() && tab->Data()->TypeID == type) return tab.get();
    return nullptr;
  }
};

TEST_F(DictionaryTest, TheWindowOfElevenAndItsSlider) {
  struct Case {
    const char* what;
    std::uint32_t type;
    float value;  // slider value asked for; NaN: none
    bool slider;
    float max;
    std::vector<std::uint32_t> shown;
  };
  const float none = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"twelve entries, at the top", 9, none, true, 1, Range(901, 911)},
      {"twelve entries, one down", 9, 1, true, 1, Range(902, 912)},
      {"a value past the end stays on the last window", 9, 5, true, 1, Range(902, 912)},
      {"a negative value stays on the first window", 9, -3, true, 1, Range(901, 911)},
      {"thirty entries, 3.7 starts at the fourth", 8, 3.7f, true, 19, Range(804, 814)},
      {"five entries: no slider, six slots hidden", 7, none, false, 0, Range(701, 705)},
  };
  ASSERT_TRUE(Open(9));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Dic()->OnDicTypeClick(c.type);
    if (!std::isnan(c.value)) Dic()->OnSliderValueChange(c.value);
    ASSERT_TRUE(Settle());
    EXPECT_GE(Dic()->CurPageIndex(), 0);
    EXPECT_EQ(SlotIds(), c.shown);
    engine::Slider* slider = Form()->Slider();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->Owner().ActiveSelf(), c.slider);
    if (c.slider) {
      EXPECT_FLOAT_EQ(slider->MaxValue(), c.max);
      EXPECT_FLOAT_EQ(slider->Value(), static_cast<float>(Dic()->CurPageIndex()));
      EXPECT_EQ(Dic()->LastView().CurSilderNumber, Dic()->CurPageIndex());
    }
  }
  // The slider's own move (its change event) moves the window the same way.
  Dic()->OnDicTypeClick(8);
  ASSERT_TRUE(Settle());
  Form()->Slider()->SetValue(19);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(SlotIds(), Range(820, 830));
  // Back to a long type from a short one: the slider shows, at 0.
  Dic()->OnDicTypeClick(7);
  Dic()->OnDicTypeClick(8);
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(Form()->Slider()->Owner().ActiveSelf());
  EXPECT_FLOAT_EQ(Form()->Slider()->Value(), 0);
  EXPECT_EQ(SlotIds(), Range(801, 811));
}

TEST_F(DictionaryTest, LockedNewAndSeenEntriesAndTheTabsNewMarks) {
  Data()->UnlockDictionaryNewItem(902);
  Data()->UnlockDictionaryNewItem(903);
  Data()->UnlockDictionaryItem(904);
  ASSERT_TRUE(Open(9));
  const auto& slots = Form()->Slots();
  EXPECT_EQ(slots[0]->NameText()->GetText(), "?\n?\n?\n?\n?") << "a locked entry";
  EXPECT_FALSE(slots[0]->NewMark()->ActiveSelf());
  EXPECT_EQ(slots[1]->NameText()->GetText(), "entry 902");
  EXPECT_TRUE(slots[1]->NewMark()->ActiveSelf());
  EXPECT_EQ(slots[3]->NameText()->GetText(), "entry 904");
  EXPECT_FALSE(slots[3]->NewMark()->ActiveSelf()) << "a seen entry";
  ASSERT_NE(TabOf(9), nullptr);
  EXPECT_TRUE(TabOf(9)->NewMark()->ActiveSelf());
  EXPECT_TRUE(TabOf(9)->SelectedLook()->ActiveSelf());
  ASSERT_NE(TabOf(8), nullptr);
  EXPECT_FALSE(TabOf(8)->NewMark()->ActiveSelf()) << "no new entry";
  EXPECT_FALSE(TabOf(8)->SelectedLook()->ActiveSelf());

  const avg::DictionaryDetailViewModel* detail = Form()->Detail();
  // A locked entry opens nothing.
  slots[0]->OnDicBtnClick();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(detail->Transf()->ActiveSelf());
  EXPECT_FALSE(Data()->IsDictionaryItemUnlock(901));

  // A new entry opens and becomes seen; the tab keeps its mark while 903 is new.
  slots[1]->OnDicBtnClick();
  ASSERT_TRUE(Settle());
  EXPECT_TRUE(detail->Transf()->ActiveSelf());
  EXPECT_EQ(detail->TitleText()->GetText(), "Title 902");
  EXPECT_EQ(detail->ContentText()->GetText(), "one\ntwo\n");
  EXPECT_TRUE(Data()->IsDictionaryItemUnlock(902));
  EXPECT_FALSE(Data()->IsDictionaryNewItemUnlock(902));
  EXPECT_FALSE(slots[1]->NewMark()->ActiveSelf());
  EXPECT_TRUE(TabOf(9)->NewMark()->ActiveSelf());

  // The last new one of the type: the tab's mark goes.
  slots[2]->OnDicBtnClick();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(TabOf(9)->NewMark()->ActiveSelf());
  // A seen entry opens again and changes no list.
  slots[3]->OnDicBtnClick();
  ASSERT_TRUE(Settle());
  EXPECT_EQ(detail->TitleText()->GetText(), "Title 904");
  EXPECT_TRUE(Data()->IsDictionaryItemUnlock(904));
  EXPECT_FALSE(Data()->IsDictionaryNewItemUnlock(904));

  // The panel's back hides it and leaves the list; a slider move hides it too.
  engine::GameObject* back = Form()->transform()->Find("Content/back");
  ASSERT_NE(back, nullptr);
  back->GetComponent<engine::Button>()->OnClick().Invoke();
  EXPECT_FALSE(detail->Transf()->ActiveSelf());
  EXPECT_EQ(SlotIds(), Range(901, 911));
  slots[3]->OnDicBtnClick();
  ASSERT_TRUE(Settle());
  ASSERT_TRUE(detail->Transf()->ActiveSelf());
  const std::size_t tabs = Form()->Tabs().size();
  Dic()->OnSliderValueChange(1);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(detail->Transf()->ActiveSelf());
  EXPECT_EQ(Form()->Tabs().size(), tabs) << "the tabs stay as they are";
}

TEST_F(DictionaryTest, TheSelectedTypeStaysAfterClosingAndOpening) {
  ASSERT_TRUE(Open(9));
  Dic()->OnSliderValueChange(1);
  ASSERT_TRUE(Settle());
  ui->CloseUIForm<avg::UICiDian>();
  ASSERT_TRUE(Settle());
  Dic()->ShowDicUI();
  ASSERT_TRUE(Shown("uicidian"));
  EXPECT_EQ(Dic()->CurSelectTypeID(), 9u);
  EXPECT_EQ(Dic()->CurPageIndex(), 0);
  EXPECT_EQ(SlotIds(), Range(901, 911)) << "the top of the kept type";
  ASSERT_NE(TabOf(9), nullptr);
  EXPECT_TRUE(TabOf(9)->SelectedLook()->ActiveSelf());
  EXPECT_FALSE(TabOf(1)->SelectedLook()->ActiveSelf());
  // One tab per type: the sample's three and the test's three.
  EXPECT_EQ(Form()->Tabs().size(), 6u);
}

// The detail's picture: with the seen entry 901's icon already loaded, its
// answer comes inside the call, while 902's (never loaded) comes a frame
// later. Opening 902 and at once 901 must leave 901's picture, not 902's.
TEST_F(DictionaryTest, ALaterAnswerForAnEntryNoLongerShownIsDropped) {
  for (std::uint32_t id : {901u, 902u, 903u}) Data()->UnlockDictionaryItem(id);
  ASSERT_TRUE(Open(9));
  engine::RawImage* picture = Form()->Detail()->Picture();
  Dic()->OnSingleDicClick(901);
  ASSERT_TRUE(RunUntil([&] { return picture->Owner().ActiveSelf(); }));
  const std::shared_ptr<engine::Texture> rope = picture->GetTexture();
  ASSERT_NE(rope, nullptr);
  log->lines.clear();
  Dic()->OnSingleDicClick(902);
  EXPECT_FALSE(picture->Owner().ActiveSelf()) << "902's picture has not come yet";
  Dic()->OnSingleDicClick(901);
  EXPECT_TRUE(picture->Owner().ActiveSelf()) << "901's answered inside the call";
  rt->RunFrames(20);
  EXPECT_EQ(picture->GetTexture(), rope);
  EXPECT_TRUE(picture->Owner().ActiveSelf());
  EXPECT_EQ(log->Count("[Glossary]"), 0) << "the dropped answer tells nothing";
  // An icon its bundle lacks: the entry shows without it, told once, and
  // not asked for again.
  log->lines.clear();
  for (int i = 0; i < 3; ++i) {
    Dic()->OnSingleDicClick(902);
    rt->RunFrames(10);
    EXPECT_FALSE(picture->Owner().ActiveSelf());
    EXPECT_EQ(Form()->Detail()->TitleText()->GetText(), "Title 902");
  }
  EXPECT_EQ(log->Count("[Glossary] The icon \"dic_bell_missing\""), 1);
  EXPECT_EQ(log->Count("Null ResultAsset image/ui/dic/icon/dic_bell_missing"), 1);
}

// The sample's line with three terms.
TEST_F(DictionaryTest, ALineWithThreeTermsColoursEachOnceAndPagesThroughThem) {
  for (const char* word : {"bells", "marsh", "list"}) Talk()->SetupDictionaryText(1, word);
  EXPECT_TRUE(Data()->IsDictionaryNewItemUnlock(8));
  EXPECT_TRUE(Data()->IsDictionaryNewItemUnlock(2));
  EXPECT_TRUE(Data()->IsDictionaryNewItemUnlock(15));
  // Met again (a second registration, a later play): not coloured again.
  Talk()->SetupDictionaryText(1, "marsh");
  // A key the map lacks registers nothing.
  Talk()->SetupDictionaryText(2, "marsh");
  ASSERT_EQ(Talk()->DicIds(), (std::vector<std::uint32_t>{8, 2, 15}));
  Talk()->ShowTalk("Garv", "Four bells, Zub. The marsh wants this one across. What does your list say?", 1, 40);
  EXPECT_EQ(Talk()->LastPage().Content,
            "<color=#9367CF>Four bells</color>, Zub. The <color=#9367CF>marsh</color> wants this one across. What "
            "does your <color=#9367CF>list</color> say?");
  EXPECT_TRUE(Talk()->LastPage().isHasDic);
  ASSERT_TRUE(Shown("uitalk"));

  struct Step {
    const char* what;
    void (avg::TalkSystem::*move)();
    std::int32_t index;
    const char* title;
    bool pre, next;
  };
  Talk()->ShowDictionaryDetial(0);
  ASSERT_TRUE(Shown("uicidiandetail"));
  const std::vector<Step> steps = {
      {"opened on the first", nullptr, 0, "The Fourth Bell", false, true},
      {"next", &avg::TalkSystem::NextDictionaryItemDetial, 1, "The Salt Marsh", true, true},
      {"next, the last", &avg::TalkSystem::NextDictionaryItemDetial, 2, "The Ferry List", true, false},
      {"next past the last stays", &avg::TalkSystem::NextDictionaryItemDetial, 2, "The Ferry List", true, false},
      {"previous", &avg::TalkSystem::PreDictionaryItemDetail, 1, "The Salt Marsh", true, true},
      {"previous, the first", &avg::TalkSystem::PreDictionaryItemDetail, 0, "The Fourth Bell", false, true},
      {"previous below the first stays", &avg::TalkSystem::PreDictionaryItemDetail, 0, "The Fourth Bell", false, true},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    if (s.move) (Talk()->*s.move)();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Talk()->DicIndex(), s.index);
    ASSERT_TRUE(Talk()->LastDictionaryPopup());
    EXPECT_EQ(Talk()->LastDictionaryPopup()->isPre, s.pre);
    EXPECT_EQ(Talk()->LastDictionaryPopup()->isNext, s.next);
    EXPECT_EQ(Popup()->TitleText()->GetText(), s.title);
    EXPECT_EQ(Popup()->PreButton()->Owner().ActiveSelf(), s.pre);
    EXPECT_EQ(Popup()->NextButton()->Owner().ActiveSelf(), s.next);
  }
  EXPECT_EQ(Popup()->ContentText()->GetText().back(), '\n');
  ASSERT_TRUE(RunUntil([&] { return Popup()->Picture()->Owner().ActiveSelf(); })) << "the icon shows";
  // The mask closes the pop-up.
  Popup()->OnMaskClick();
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(fsm->GetUIForm("uicidiandetail") && fsm->GetUIForm("uicidiandetail")->isActive());

  // The line completes: its terms are forgotten, and the button opens nothing.
  Talk()->ChangeTextCompleteState(true);
  Talk()->TalkComplete();
  EXPECT_TRUE(Talk()->DicIds().empty());
  EXPECT_EQ(Talk()->DicIndex(), -1);
  const std::optional<avg::UIDictionaryPopupDetailViewModel> last = Talk()->LastDictionaryPopup();
  Talk()->ShowDictionaryDetial(0);
  EXPECT_EQ(Talk()->DicIndex(), -1);
}

// The coloured words are drawn in the highlight colour in the window.
TEST_F(DictionaryTest, TheColouredWordsAreDrawnInTheHighlightColour) {
  auto purpleIn = [&](int top, int bottom) {
    std::vector<std::uint8_t> rgba;
    if (!display->Frame().ReadPixels(rgba)) return -1;
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 0; x < 1280; ++x) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * 1280 + x) * 4];
        // Near 93 67 CF: blue high, red between, green lowest.
        if (p[2] > 150 && p[0] > 100 && p[0] < 190 && p[1] < 130 && p[2] > p[0] + 40) ++n;
      }
    return n;
  };
  const char* line = "Four bells, Zub. The marsh wants this one across. What does your list say?";
  Talk()->ShowTalkBySel("Garv", line, 1, 40);  // shown whole at once
  ASSERT_TRUE(Shown("uitalk"));
  rt->RunFrames(10);
  const int plain = purpleIn(440, 720);
  ASSERT_GE(plain, 0);
  Talk()->ChangeTextCompleteState(true);
  Talk()->TalkComplete();
  for (const char* word : {"bells", "marsh", "list"}) Talk()->SetupDictionaryText(1, word);
  Talk()->ShowTalkBySel("Garv", line, 1, 41);
  rt->RunFrames(10);
  const int coloured = purpleIn(440, 720);
  EXPECT_GT(coloured, plain + 100) << "plain " << plain << ", coloured " << coloured;
  // The glossary button shows for the line.
  engine::GameObject* button = fsm->GetUIForm("uitalk")->transform()->Find("btncidian");
  ASSERT_NE(button, nullptr);
  EXPECT_TRUE(button->ActiveInHierarchy());
}

// After an unlock in the story and a first opening the file holds the
// opened entry in the seen list and the other in the new list.
TEST_F(DictionaryTest, TheMainDataFileHoldsTheTwoLists) {
  Talk()->SetupDictionaryText(1, "tides");
  Talk()->SetupDictionaryText(1, "turn");
  ASSERT_TRUE(Open(2));
  Dic()->OnSingleDicClick(14);
  ASSERT_TRUE(Settle());
  Data()->SaveMainData();
  avg::GameDataLoadAndCreate::FlushAll();
  avg::GameMainData fromDisk;
  ASSERT_EQ(avg::GameDataLoadAndCreate::Load(fromDisk), avg::GameDataLoadAndCreate::LoadResult::Main);
  EXPECT_EQ(fromDisk.UnlockDicList, (std::vector<std::uint32_t>{14}));
  EXPECT_EQ(fromDisk.UnlockDicNewList, (std::vector<std::uint32_t>{7}));
}

class DictionaryRowsTest : public DictionaryTest {
 protected:
  void AddRows(avg::DB_Manager& db) override {
    DictionaryTest::AddRows(db);
    auto highlight = [&](std::uint32_t id, const char* key, std::uint32_t entry) {
      avg::S_DictionaryHighLightText_DB h;
      h.id = id;
      h.ScriptHighLightKey = key;
      h.HighLightText = "oar";
      h.DicDataId = entry;
      db.DicHighLightTextDB.AddData(h);
    };
    highlight(90, "oar_x", 901);   // the script number does not parse
    highlight(91, "oar_7", 9999);  // no such entry
    avg::S_DictionaryResource_DB e;
    e.id = 990;
    e.ListNum = 9;
    e.Name = "one line";
    e.Content = "A text without a break.";
    db.DictionaryResourceDB.AddData(e);
  }
};

TEST_F(DictionaryRowsTest, BadRowsAreToldOnceAndTheirEntriesStillShow) {
  // A fresh glossary over the same tables, built twice: each row told once.
  avg::DictionarySystem glossary;
  testsupport::LogCapture told;
  glossary.InitGroupDicResoutceDic();
  glossary.InitGroupDicResoutceDic();
  EXPECT_EQ(told.Count("\"oar_x\" does not end in"), 1);
  EXPECT_EQ(told.Count("glossary entry 990 has no \"#n\""), 1);
  EXPECT_EQ(glossary.GetDicIdByScriptName("oar_x").DicID, 901u) << "the row is kept";
  EXPECT_EQ(glossary.GetDicIdByScriptName("absent_1").DicID, 0u);
  EXPECT_EQ(glossary.GetDicIdByScriptName("absent_1").HighLightText, "");

  // The one-line entry still shows, on one line.
  Data()->UnlockDictionaryItem(990);
  ASSERT_TRUE(Open(9));
  Dic()->OnSliderValueChange(2);
  Dic()->OnSingleDicClick(990);
  ASSERT_TRUE(Settle());
  EXPECT_EQ(Form()->Detail()->ContentText()->GetText(), "A text without a break.\n");

  // A highlight naming no entry: coloured and registered, but its pop-up
  // shows nothing, and says so once.
  log->lines.clear();
  Talk()->SetupDictionaryText(7, "oar");
  ASSERT_EQ(Talk()->DicIds(), (std::vector<std::uint32_t>{9999}));
  for (int i = 0; i < 3; ++i) Talk()->ShowDictionaryDetial(0);
  ASSERT_TRUE(Settle());
  EXPECT_FALSE(Talk()->LastDictionaryPopup().has_value());
  EXPECT_EQ(fsm->GetUIForm("uicidiandetail"), nullptr);
  EXPECT_EQ(log->Count("The glossary has no entry 9999"), 1);
}

}  // namespace
