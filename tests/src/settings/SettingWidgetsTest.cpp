// The tab buttons and check boxes of the settings form, pressed with taps.
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/src/settings/SettingsFixture.h"

namespace settingstest {
namespace {

// Visible asks for ActiveInHierarchy, so a child counts as hidden when its panel or button node is
// off, and a wrong path also reads as hidden. The positive checks are what prove that the paths
// exist.
TEST_F(SettingsTest, ATabClickShowsItsPanelAndHighlightsOnlyItsButton) {
  ASSERT_TRUE(Open());
  avg::UISetting* form = Form();
  EXPECT_TRUE(Visible("GameSetting"));
  EXPECT_FALSE(Visible("SoundSetting"));
  EXPECT_TRUE(form->btnGameSetting->IsHighlighted());
  EXPECT_FALSE(form->btnSoundSetting->IsHighlighted());

  // The tap at (567, 48) from the top reaches the input as (567, 672), and TapAt runs two frames,
  // so the checks below can follow at once.
  TapAt(kSoundTabX, kHeaderY);
  EXPECT_TRUE(Visible("SoundSetting"));
  EXPECT_FALSE(Visible("GameSetting"));
  EXPECT_TRUE(Visible("shengyinsheding/highlight"));
  EXPECT_TRUE(Visible("shengyinsheding/icon"));
  EXPECT_TRUE(Visible("shengyinsheding/normal")) << "the normal look stays under the highlight";
  EXPECT_FALSE(Visible("youxisheding/highlight"));
  EXPECT_FALSE(Visible("youxisheding/icon"));
  // The system keeps its own record of the open tab, which has to follow a tap as well as a
  // ShowUISetting call.
  EXPECT_EQ(Screen()->CurrentCatalogue(), ENUM_SETTING_CATALOGUE::VoiceSetting);

  TapAt(kGameTabX, kHeaderY);
  EXPECT_TRUE(Visible("GameSetting"));
  EXPECT_TRUE(form->btnGameSetting->IsHighlighted());
  EXPECT_FALSE(form->btnSoundSetting->IsHighlighted());
}

// The cases share one open form and run in order, each starting from what the last one stored.
// "Read only after skip all" needs the case before it, since only then does the tap have to clear
// isForce as well as set isRead.
TEST_F(SettingsTest, EachCheckBoxPairStoresItsSwitchAndShowsOneIcon) {
  ASSERT_TRUE(Open());
  avg::UISetting* form = Form();
  // `on` is the box that is tapped and must show its icon, not the box that means true: "quick
  // menu hidden" taps settingQuickoff, so settingQuickoff is on while the stored flag is false.
  struct Case {
    const char* what;
    int row;
    float x;
    // A function, so that the setting is read after the tap and not while the table is built.
    std::function<bool()> stored;
    bool expected;
    avg::UISettingCheckBox* on;
    avg::UISettingCheckBox* off;
  };
  // The pause rows store the opposite of "goes on": their first box, at x 679, stores false and
  // their second, at 969, stores true. The quick menu row stores true from its first box.
  const std::vector<Case> cases = {
      {"skip all", 0, kSecondBoxX, [] { return Live()->isForce && !Live()->isRead; }, true, form->settingQiangzhi.get(),
       form->settingYidu.get()},
      {"read only after skip all", 0, kFirstBoxX, [] { return Live()->isRead && !Live()->isForce; }, true,
       form->settingYidu.get(), form->settingQiangzhi.get()},
      {"quick menu hidden", 1, kSecondBoxX, [] { return Live()->isQuickMenuShow; }, false, form->settingQuickoff.get(),
       form->settingQuickon.get()},
      {"quick menu shown", 1, kFirstBoxX, [] { return Live()->isQuickMenuShow; }, true, form->settingQuickon.get(),
       form->settingQuickoff.get()},
      {"affection effects hidden", 4, kSecondBoxX, [] { return Live()->isFeelingEffectShow; }, false,
       form->settingFeeloff.get(), form->settingFeelon.get()},
      {"read skip goes on: no pause", 6, kFirstBoxX, [] { return Live()->isPauseByReadMode; }, false,
       form->settingYiduon.get(), form->settingYiduoff.get()},
      {"read skip stops", 6, kSecondBoxX, [] { return Live()->isPauseByReadMode; }, true, form->settingYiduoff.get(),
       form->settingYiduon.get()},
      {"skip all stops", 8, kSecondBoxX, [] { return Live()->isPauseByForceMode; }, true, form->settingQiangzhioff.get(),
       form->settingQiangzhion.get()},
      {"auto stops", 10, kSecondBoxX, [] { return Live()->isPauseByAutoMode; }, true, form->settingZidongoff.get(),
       form->settingZidongon.get()},
      {"auto goes on", 10, kFirstBoxX, [] { return Live()->isPauseByAutoMode; }, false, form->settingZidongon.get(),
       form->settingZidongoff.get()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.on, nullptr);
    ASSERT_NE(c.off, nullptr);
    // Row 10, for example, is tapped at y = 146 + 52 * 10 = 666 from the top.
    TapAt(c.x, RowY(c.row));
    EXPECT_EQ(c.stored(), c.expected);
    EXPECT_TRUE(c.on->IsOn());
    EXPECT_FALSE(c.off->IsOn());
  }
  // The next refresh shows the same.
  ASSERT_TRUE(Open());
  // Each expected box is the last one tapped in its row: row 0 ended on read only, row 6 on
  // stopping, row 10 on going on.
  EXPECT_TRUE(form->settingYidu->IsOn());
  EXPECT_FALSE(form->settingQiangzhi->IsOn());
  EXPECT_TRUE(form->settingZidongon->IsOn());
  EXPECT_TRUE(form->settingYiduoff->IsOn());
}

TEST_F(SettingsTest, VoicesOffStoresZeroAndTheNextRefreshShowsOff) {
  ASSERT_TRUE(Open(ENUM_SETTING_CATALOGUE::VoiceSetting));
  avg::UISetting* form = Form();
  EXPECT_TRUE(form->settingAllon->IsOn());
  // Pressed through its handler, because RowY and the box centres describe the game tab only.
  form->settingAlloff->OnBtnClick();
  // The voice switch has no flag of its own; it is a float in the same dictionary as the volumes.
  EXPECT_FLOAT_EQ(Live()->VolDic[ENUM_VOICESETTING_ITEM::VoiceState], 0.0f);
  ASSERT_TRUE(Open(ENUM_SETTING_CATALOGUE::VoiceSetting));
  EXPECT_TRUE(form->settingAlloff->IsOn());
  EXPECT_FALSE(form->settingAllon->IsOn());
  // Any stored value but 0 shows "on".
  Live()->VolDic[ENUM_VOICESETTING_ITEM::VoiceState] = 0.25f;
  ASSERT_TRUE(Open(ENUM_SETTING_CATALOGUE::VoiceSetting));
  EXPECT_TRUE(form->settingAllon->IsOn());
  EXPECT_FALSE(form->settingAlloff->IsOn());
}

TEST_F(SettingsTest, AClickOnAShownCheckBoxRunsItsActionAgainAndTheActionRunsBeforeTheLook) {
  ASSERT_TRUE(Open());
  avg::UISettingCheckBox* box = Form()->settingQuickon.get();
  ASSERT_NE(box, nullptr);
  std::vector<bool> iconDuringAction;
  // This probe records what the icon shows from inside the click.
  box->AddAction([&] { iconDuringAction.push_back(box->IsOn()); });
  // The box starts on, so a false seen by the probe must come from the click itself. Two entries
  // then show that a box already on does not skip its action.
  box->SetState(true);
  box->OnBtnClick();
  box->OnBtnClick();
  EXPECT_EQ(iconDuringAction, (std::vector<bool>{false, false})) << "the group clears the icon before the action";
  EXPECT_TRUE(box->IsOn());

  avg::UISettingButton* tab = Form()->btnSoundSetting.get();
  // Starts true, so the check below also fails if the action never runs.
  bool highlightedDuringAction = true;
  tab->AddAction([&] { highlightedDuringAction = tab->IsHighlighted(); });
  tab->OnClick();
  EXPECT_FALSE(highlightedDuringAction);
  EXPECT_TRUE(tab->IsHighlighted());
  EXPECT_FALSE(Form()->btnGameSetting->IsHighlighted());
}

TEST_F(SettingsTest, HelpOpensOnItsButtonAndClosesOnItsPicture) {
  ASSERT_TRUE(Open());
  EXPECT_FALSE(Visible("HelpSetting"));
  TapAt(kHelpX, kHeaderY);
  EXPECT_TRUE(Visible("HelpSetting"));
  // The centre of the 1280 x 720 design screen, which the open help picture covers.
  TapAt(640, 360);
  EXPECT_FALSE(Visible("HelpSetting"));
  // Every refresh hides it too.
  Form()->OnHelpSettingClick();
  // Help is open at this point, so the refresh has something to hide.
  ASSERT_TRUE(Open());
  EXPECT_FALSE(Visible("HelpSetting"));
}

TEST_F(SettingsTest, ADragAlongASliderStoresItsValue) {
  ASSERT_TRUE(Open());
  // The text-speed row's slider spans 554 to 1114 across (12 at each end for the handle).
  TapAt(554 + 12 + (560 - 24) * 0.5f, RowY(3));
  // The tap lands at x = 554 + 12 + 268 = 834, halfway along the handle's travel, so the value
  // should be the middle of whatever range the table gave.
  const float mid = (Form()->sliderWenzisudu->MinValue() + Form()->sliderWenzisudu->MaxValue()) / 2;
  EXPECT_NEAR(Form()->sliderWenzisudu->Value(), mid, 2.0f);
  // Compared with the slider and not with `mid`, because text speed is stored unfloored, exactly
  // as the slider holds it.
  EXPECT_FLOAT_EQ(Live()->TextSpeed, Form()->sliderWenzisudu->Value());
}

}  // namespace
}  // namespace settingstest
