// The settings screen over the sample: what each control stores, volumes
// heard at once, reset, the file written only on leaving, a restart over the
// same data folder, and the ranges read from the settings table.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"
#include "src/assets/tables/DB_Manager.h"
#include "src/screens/settings/UISettingViewModel.h"
#include "tests/src/settings/SettingsFixture.h"

namespace settingstest {
namespace {

TEST_F(SettingsTest, EachSliderStoresItsInputAsItsControlDoes) {
  // The music handler is the sound front end's; wrap it to see what it gets.
  std::vector<float> heard;
  avg::GameSettingSystem::VolumeChangeHandler original = Screen()->OnChangeBGMVolValueEvent();
  ASSERT_TRUE(original) << "the sound front end registers the music handler";
  Screen()->SetOnChangeBGMVolValueEvent([&heard, original](float ratio) {
    heard.push_back(ratio);
    original(ratio);
  });
  ASSERT_EQ(Screen()->VoiceMaxValue(ENUM_VOICESETTING_ITEM::BGMVol), 10);

  struct Case {
    const char* what;
    ENUM_SETTING_CATALOGUE tab;
    std::function<engine::Slider*(avg::UISetting&)> slider;
    float input;
    std::function<float()> stored;
    float expected;
  };
  const std::vector<Case> cases = {
      {"message window floors", ENUM_SETTING_CATALOGUE::GameSetting,
       [](avg::UISetting& f) { return f.sliderDuihuachuangkou.Get(); }, 37.8f, [] { return Live()->DialogAlpha; }, 37},
      {"text speed stays", ENUM_SETTING_CATALOGUE::GameSetting, [](avg::UISetting& f) { return f.sliderWenzisudu.Get(); },
       37.8f, [] { return Live()->TextSpeed; }, 37.8f},
      {"read-skip speed stays", ENUM_SETTING_CATALOGUE::GameSetting,
       [](avg::UISetting& f) { return f.sliderYidukuaijinsudu.Get(); }, 4.5f, [] { return Live()->ReadModeSpeed; }, 4.5f},
      {"auto speed stays", ENUM_SETTING_CATALOGUE::GameSetting, [](avg::UISetting& f) { return f.sliderZidongsudu.Get(); },
       6.25f, [] { return Live()->AutoModeSpeed; }, 6.25f},
      {"music floors, then divides by its maximum", ENUM_SETTING_CATALOGUE::VoiceSetting,
       [](avg::UISetting& f) { return f.sliderBGM.Get(); }, 7.6f,
       [] { return Live()->VolDic[ENUM_VOICESETTING_ITEM::BGMVol]; }, 0.7f},
      {"a character divides unfloored", ENUM_SETTING_CATALOGUE::VoiceSetting,
       [](avg::UISetting& f) { return f.SoundSlider(ENUM_VOICESETTING_ITEM::GarvVol); }, 7.6f,
       [] { return Live()->VolDic[ENUM_VOICESETTING_ITEM::GarvVol]; }, 0.76f},
      {"other speakers divide unfloored", ENUM_SETTING_CATALOGUE::VoiceSetting,
       [](avg::UISetting& f) { return f.sliderSoundother.Get(); }, 2.5f,
       [] { return Live()->VolDic[ENUM_VOICESETTING_ITEM::OtherVol]; }, 0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Open(c.tab));
    engine::Slider* slider = c.slider(*Form());
    ASSERT_NE(slider, nullptr);
    slider->SetValue(c.input);
    EXPECT_NEAR(c.stored(), c.expected, 1e-5f);
  }
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0], 0.7f, 1e-6f);

  // A stored ratio of 0.5 with the maximum 10 shows the music slider at 5.
  Live()->VolDic[ENUM_VOICESETTING_ITEM::BGMVol] = 0.5f;
  ASSERT_TRUE(Open(ENUM_SETTING_CATALOGUE::VoiceSetting));
  EXPECT_FLOAT_EQ(Form()->sliderBGM->Value(), 5);
  EXPECT_FLOAT_EQ(Live()->VolDic[ENUM_VOICESETTING_ITEM::BGMVol], 0.5f);
  EXPECT_EQ(heard.size(), 1u) << "a refresh notifies nobody";
}

TEST_F(SettingsTest, MusicAndEffectVolumesReachTheMixerCategoriesAtOnce) {
  ASSERT_NE(audio, nullptr);
  ASSERT_TRUE(Open(ENUM_SETTING_CATALOGUE::VoiceSetting));
  Form()->sliderBGM->SetValue(3.9f);
  EXPECT_FLOAT_EQ(*audio->CategoryVolume("BGM"), 0.3f);
  Form()->sliderSound->SetValue(6);
  EXPECT_FLOAT_EQ(*audio->CategoryVolume("SE"), 0.6f);
  EXPECT_FLOAT_EQ(*audio->CategoryVolume("LOOPSE"), 0.6f);
  // Voices and movies read their volume when each starts.
  Form()->sliderVoice->SetValue(2);
  EXPECT_FLOAT_EQ(Live()->VolDic[ENUM_VOICESETTING_ITEM::VoiceVol], 0.2f);
  Form()->sliderMovie->SetValue(4);
  EXPECT_FLOAT_EQ(Live()->VolDic[ENUM_VOICESETTING_ITEM::MovieVol], 0.4f);
}

TEST_F(SettingsTest, ARefreshWritesNothingAndShowsEveryStoredSpeed) {
  avg::GameMenuSetting* s = Live();
  s->AutoModeSpeed = 7;
  s->ReadModeSpeed = 2;
  ASSERT_TRUE(Open());
  EXPECT_FLOAT_EQ(Form()->sliderZidongsudu->Value(), 7);
  EXPECT_FLOAT_EQ(Form()->sliderYidukuaijinsudu->Value(), 2);
  // A new stored value shows on the next refresh and the refresh keeps it,
  // even where a new range first moves the slider.
  s->AutoModeSpeed = 4;
  s->DialogAlpha = 150;  // above the table's maximum of 100
  ASSERT_TRUE(Open());
  EXPECT_FLOAT_EQ(Form()->sliderZidongsudu->Value(), 4);
  EXPECT_FLOAT_EQ(Live()->AutoModeSpeed, 4);
  EXPECT_FLOAT_EQ(Form()->sliderDuihuachuangkou->Value(), 100);
  EXPECT_FLOAT_EQ(Live()->DialogAlpha, 150) << "only the player's moves store";

  // A narrower auto range moves the shown 4 down to 3 (a change event) before
  // the stored 2 is set: the stored value stays 2 and shows.
  avg::DB_Manager* db = avg::GameEntry::DBManager();
  for (const auto& [id, row] : db->SettingDefaultDB.DataDictionary()) {
    if (row.SecName != "0_9") continue;
    avg::S_SettingDefault_DB narrow = row;
    narrow.MinValue = 1;
    narrow.MaxValue = 3;
    db->SettingDefaultDB.DeleteData(id);
    db->SettingDefaultDB.AddData(narrow);
    break;
  }
  Screen()->InitData();
  std::vector<float> moves;
  Form()->sliderZidongsudu->OnValueChanged().AddListener([&moves](float v) { moves.push_back(v); });
  s->AutoModeSpeed = 2;
  ASSERT_TRUE(Open());
  EXPECT_EQ(moves, (std::vector<float>{3, 2})) << "the range moved the value, then the refresh set it";
  EXPECT_FLOAT_EQ(Live()->AutoModeSpeed, 2);
  EXPECT_FLOAT_EQ(Form()->sliderZidongsudu->Value(), 2);
}

TEST_F(SettingsTest, ResetAsksFirstAndRestoresTheDefaultsOnTheTabShownBefore) {
  const avg::GameMenuSetting* defaults = Data()->DefaultSettingData();
  ASSERT_NE(defaults, nullptr);
  ASSERT_TRUE(Open());
  Form()->sliderZidongsudu->SetValue(9);
  Form()->sliderWenzisudu->SetValue(55);
  Screen()->ChangeGameSpeedForce();
  ASSERT_TRUE(Open(ENUM_SETTING_CATALOGUE::VoiceSetting));
  Form()->sliderBGM->SetValue(2);
  Form()->sliderSound->SetValue(5);
  ASSERT_FLOAT_EQ(*audio->CategoryVolume("BGM"), 0.2f);
  const std::vector<char> before = MainDataBytes();

  // No: nothing changes.
  TapAt(kResetX, kHeaderY);
  ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 120));
  Answer(false);
  EXPECT_FLOAT_EQ(Live()->AutoModeSpeed, 9);
  EXPECT_FLOAT_EQ(Live()->VolDic[ENUM_VOICESETTING_ITEM::BGMVol], 0.2f);

  // Yes: the defaults, shown on the sound tab again; no file written.
  Screen()->ResetUISetting();
  ASSERT_TRUE(RunUntil([&] { return DialogShown(); }, 120));
  Answer(true);
  ASSERT_TRUE(RunUntil([] { return true; }, 2));
  const avg::GameMenuSetting* s = Live();
  EXPECT_FLOAT_EQ(s->AutoModeSpeed, defaults->AutoModeSpeed);
  EXPECT_FLOAT_EQ(s->TextSpeed, defaults->TextSpeed);
  EXPECT_EQ(s->isForce, false);
  EXPECT_EQ(s->isRead, true);
  EXPECT_EQ(s->VolDic, defaults->VolDic);
  EXPECT_TRUE(Visible("SoundSetting"));
  EXPECT_FALSE(Visible("GameSetting"));
  EXPECT_FLOAT_EQ(Form()->sliderBGM->Value(), 8);
  EXPECT_FLOAT_EQ(*audio->CategoryVolume("BGM"), 0.8f) << "the restored music volume is heard at once";
  EXPECT_FLOAT_EQ(*audio->CategoryVolume("SE"), 0.8f);
  EXPECT_EQ(MainDataBytes(), before);
  // The game tab shows every default, the auto speed among them.
  ASSERT_TRUE(Open());
  EXPECT_FLOAT_EQ(Form()->sliderZidongsudu->Value(), defaults->AutoModeSpeed);
  EXPECT_FLOAT_EQ(Form()->sliderWenzisudu->Value(), defaults->TextSpeed);
  EXPECT_FLOAT_EQ(Live()->AutoModeSpeed, defaults->AutoModeSpeed);
}

TEST_F(SettingsTest, TheFileIsWrittenOnlyOnLeavingAndARestartShowsTheSavedValues) {
  const std::vector<char> before = MainDataBytes();
  ASSERT_TRUE(Open());
  Form()->sliderDuihuachuangkou->SetValue(42.5f);
  Form()->sliderWenzisudu->SetValue(12.5f);
  Form()->sliderZidongsudu->SetValue(8);
  TapAt(kSecondBoxX, RowY(1));  // the quick menu hidden
  ASSERT_TRUE(Open(ENUM_SETTING_CATALOGUE::VoiceSetting));
  Form()->SoundSlider(ENUM_VOICESETTING_ITEM::QirnVol)->SetValue(3.3f);
  Form()->sliderBGM->SetValue(6);
  EXPECT_EQ(MainDataBytes(), before) << "nothing is written while the screen is open";

  TapAt(kReturnX, kHeaderY);
  ASSERT_TRUE(RunUntil([&] { return !FormShown(); }, 30)) << "the return button closes the screen";
  EXPECT_NE(MainDataBytes(), before);

  // A new data facade over the same folder reads what was left.
  avg::GameDataSystem restarted;
  restarted.InitMainData();
  const avg::GameMenuSetting* s = restarted.GetgameMenuSetting();
  EXPECT_FLOAT_EQ(s->DialogAlpha, 42);
  EXPECT_FLOAT_EQ(s->TextSpeed, 12.5f);
  EXPECT_FLOAT_EQ(s->AutoModeSpeed, 8);
  EXPECT_FALSE(s->isQuickMenuShow);
  EXPECT_NEAR(s->VolDic.at(ENUM_VOICESETTING_ITEM::QirnVol), 0.33f, 1e-6f);
  EXPECT_FLOAT_EQ(s->VolDic.at(ENUM_VOICESETTING_ITEM::BGMVol), 0.6f);
  // The screen shows them again as a restarted game would.
  ASSERT_TRUE(Open(ENUM_SETTING_CATALOGUE::VoiceSetting));
  EXPECT_NEAR(Form()->SoundSlider(ENUM_VOICESETTING_ITEM::QirnVol)->Value(), 3.3f, 1e-5f);
}

TEST_F(SettingsTest, TheBackKeySavesAndCloses) {
  ASSERT_TRUE(Open());
  const std::vector<char> before = MainDataBytes();
  Form()->sliderWenzisudu->SetValue(20);
  EXPECT_EQ(MainDataBytes(), before) << "a move writes nothing";
  // The phone's back key (Escape) on the screen.
  ASSERT_EQ(ui->GetCurUIFormNamesBySta(), "uisetting");
  engine::Input::InjectKeyPress(engine::KeyCode::Escape);
  ASSERT_TRUE(RunUntil([&] { return !FormShown(); }, 30));
  EXPECT_NE(MainDataBytes(), before);
  // Opening again shows the game tab, whatever tab was shown last.
  ASSERT_TRUE(Open(ENUM_SETTING_CATALOGUE::VoiceSetting));
  Screen()->SaveSettingData();
  Screen()->Open();
  ASSERT_TRUE(RunUntil([&] { return FormShown(); }, 30));
  EXPECT_TRUE(Visible("GameSetting"));
  EXPECT_EQ(Screen()->CurrentCatalogue(), ENUM_SETTING_CATALOGUE::GameSetting);
}

// Rows of the settings table changed in memory, then the ranges read again.
TEST_F(SettingsTest, TableRowsGiveTheRangesAndBadVolumeRowsStoreNothingHarmful) {
  avg::DB_Manager* db = avg::GameEntry::DBManager();
  ASSERT_NE(db, nullptr);
  auto replace = [db](std::uint32_t id, const std::function<void(avg::S_SettingDefault_DB&)>& change) {
    const avg::S_SettingDefault_DB* row = db->SettingDefaultDB.GetData(id);
    ASSERT_NE(row, nullptr);
    avg::S_SettingDefault_DB copy = *row;
    change(copy);
    db->SettingDefaultDB.DeleteData(id);
    db->SettingDefaultDB.AddData(copy);
  };
  // The music row with the maximum 0, the effect row gone, a later second
  // row for the auto speed and a row that names no two numbers.
  std::uint32_t musicId = 0, effectId = 0, last = 0;
  for (const auto& [id, row] : db->SettingDefaultDB.DataDictionary()) {
    if (row.SecName == "1_1") musicId = id;
    if (row.SecName == "1_2") effectId = id;
    last = id;
  }
  ASSERT_NE(musicId, 0u);
  ASSERT_NE(effectId, 0u);
  replace(musicId, [](avg::S_SettingDefault_DB& r) { r.MaxValue = 0; });
  db->SettingDefaultDB.DeleteData(effectId);
  avg::S_SettingDefault_DB later;
  later.id = last + 1;
  later.SecName = "0_9";
  later.MinValue = 2;
  later.MaxValue = 50;
  db->SettingDefaultDB.AddData(later);
  avg::S_SettingDefault_DB odd;
  odd.id = last + 2;
  odd.SecName = "0_9_1";
  odd.MaxValue = 999;
  db->SettingDefaultDB.AddData(odd);
  Screen()->InitData();

  EXPECT_EQ(Screen()->GameSettingRows().at(avg::ENUM_GAMESETTING_ITEM::GameAutoModeSpeed).MaxValue, 50);
  ASSERT_TRUE(Open());
  EXPECT_FLOAT_EQ(Form()->sliderZidongsudu->MinValue(), 2);
  EXPECT_FLOAT_EQ(Form()->sliderZidongsudu->MaxValue(), 50);

  std::vector<float> heard;
  Screen()->SetOnChangeBGMVolValueEvent([&heard](float ratio) { heard.push_back(ratio); });
  Screen()->ChangeBGMVolValue(5);
  const float music = Live()->VolDic[ENUM_VOICESETTING_ITEM::BGMVol];
  EXPECT_EQ(music, 0.0f);
  EXPECT_TRUE(std::isfinite(music));
  EXPECT_EQ(heard, std::vector<float>{0.0f});
  EXPECT_EQ(log->Count("maximum 0"), 1);

  const float effect = Live()->VolDic[ENUM_VOICESETTING_ITEM::EffectVol];
  Screen()->ChangeEffectVolValue(5);
  EXPECT_EQ(Live()->VolDic[ENUM_VOICESETTING_ITEM::EffectVol], effect);
  EXPECT_EQ(log->Count("no row for volume item 2"), 1);
}

}  // namespace
}  // namespace settingstest

namespace settingstest {
namespace {

TEST_F(SettingsTest, OverTheTitleTheScreenHidesItAndBringsItBackOnLeaving) {
  avg::GameEntry::Process()->ChangeProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld));
  ASSERT_TRUE(RunUntil([&] { return fsm->GetUIForm("uimain") && fsm->GetUIForm("uimain")->isActive() && fsm->IsPause(); },
                       300));
  avg::BaseUIForm* title = fsm->GetUIForm("uimain");
  Screen()->Open();
  ASSERT_TRUE(RunUntil([&] { return FormShown() && fsm->IsPause(); }, 300));
  EXPECT_EQ(Form()->GetFormShowMode(), avg::UIFormShowMode::HideOther);
  EXPECT_FALSE(title->isActive()) << "the title hides under the screen";
  TapAt(kSoundTabX, kHeaderY);
  EXPECT_TRUE(FormShown());
  EXPECT_TRUE(Visible("SoundSetting"));
  TapAt(kGameTabX, kHeaderY);
  EXPECT_TRUE(Visible("GameSetting"));
  TapAt(kReturnX, kHeaderY);
  ASSERT_TRUE(RunUntil([&] { return !FormShown(); }, 30));
  EXPECT_TRUE(title->isActive()) << "the title is back";
}

}  // namespace
}  // namespace settingstest
