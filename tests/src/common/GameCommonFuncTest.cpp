/*
 * Exercises the static helpers of GameCommonFunc, mostly through tables of inputs and expected
 * results run in a loop. Some helpers depend on their arguments alone, such as the text splitting,
 * the numerals and the sorting. Others read state set up beforehand: the active save record, the
 * menu's voice volumes or the screen size. Those tests write that state through the data module or
 * engine::Screen first and call the helper afterwards. The fixture builds the modules before each
 * test and takes them down after it, so a record or volume set in one test does not reach the
 * next.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "CommonFixture.h"
#include "engine/input/Screen.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/GameCommonFunc.h"

namespace commontest {
namespace {

using avg::GameCommonFunc;
using avg::TweenDirection;
using Strings = std::vector<std::string>;
using Dic = std::map<std::string, std::string>;

// Adds the data module and a way to activate a save record to the common fixture.
class GameCommonFuncTest : public CommonTest {
 protected:
  // Fetched anew in SetUp for each test; it must not be used once the base TearDown has disposed
  // of the modules.
  avg::GameDataSystem* data = nullptr;

  void SetUp() override {
    // The base goes first: it sets the paths, opens the preferences and loads the configuration
    // before a module is asked for.
    CommonTest::SetUp();
    data = avg::GameFrameEntry::GetModule<avg::GameDataSystem>();
  }
  void TearDown() override {
    // The screen size is set through a static call and outlives the test, so the design size is
    // put back for whatever runs next in this process.
    engine::Screen::SetSize(1280, 720);
    CommonTest::TearDown();
  }
  // An active save record with the player's name and, when given, one node flag.
  void ActiveRecord(const std::string& name, std::optional<std::pair<std::string, int>> flag = std::nullopt) {
    // The record is built completely before it is handed over, because the move in the last line
    // leaves this pointer empty.
    auto record = std::make_unique<avg::GameSaveData>();
    record->RoleName = name;
    // NodeData starts without a value and must be filled before FlagDic can be reached. Without a
    // flag the record still has node data, just no entry in it.
    record->NodeData.emplace();
    if (flag) record->NodeData->FlagDic[flag->first] = flag->second;
    data->SaveDataMgr()->SetSaveData(std::move(record));
  }
};

// The expected tokens fit a cut at the last blank before a colon, working from the end. In "a:1 my
// key:2" the last colon follows "key", so the cut falls before "key" and "my" stays with the value
// of "a". In "a:1  b:2 " the cut takes the second of the two blanks: the right part is trimmed to
// "b:2", the rest keeps its blank as "a:1 ".
TEST_F(GameCommonFuncTest, SplitArgsTokensComeFromTheEndAndValuesKeepBlanks) {
  struct Case {
    std::string args;
    Strings tokens;
  };
  const std::vector<Case> cases = {
      {"fps:8 delay:0.1 name:a b", {"name:a b", "delay:0.1", "fps:8"}},
      {"a:1 b:hello world", {"b:hello world", "a:1"}},
      {"a:1 my key:2", {"key:2", "a:1 my"}},
      {"t:12:30", {"t:12:30"}},
      {"x:1 x:2", {"x:2", "x:1"}},
      {"a:1  b:2 ", {"b:2", "a:1 "}},  // the first token is kept untrimmed
      {" a:1", {" a:1"}},               // position 0 never splits
      {"", {}},
      // Without any ":" the text is one token, however it is spaced.
      {"abc", {"abc"}},
      {"abc def", {"abc def"}},
      {"abc a:1", {"a:1", "abc"}},
      {":x", {":x"}},
  };
  for (const Case& c : cases) EXPECT_EQ(GameCommonFunc::splitArgs(c.args), c.tokens) << "«" << c.args << "»";
}

// A token needs exactly one colon: "t:12:30" has two and "abc" has none, so both are logged and
// left out while their neighbours are still read. "a:" is valid and gives an empty value. For "x:1
// x:2" the left value 1 wins, and the repeated key is no error.
TEST_F(GameCommonFuncTest, ArgumentDictionaryKeepsLeftmostValuesAndSkipsBadTokens) {
  struct Case {
    std::string args;
    Dic dic;
    int errors;  // tokens logged as "脚本参数错误: "
  };
  const std::vector<Case> cases = {
      {"a:1 b:hello world", {{"a", "1"}, {"b", "hello world"}}, 0},
      {"a:1 my key:2", {{"a", "1 my"}, {"key", "2"}}, 0},
      {"t:12:30", {}, 1},
      {"x:1 x:2", {{"x", "1"}}, 0},
      {"a:1 t:12:30 b:2", {{"a", "1"}, {"b", "2"}}, 1},
      {"a:", {{"a", ""}}, 0},
      {"", {}, 0},
      {"abc", {}, 1},
  };
  for (const Case& c : cases) {
    // A new capture for each case makes the count start at zero.
    LogCapture log;
    EXPECT_EQ(GameCommonFunc::ConvertStr2StringDic(c.args), c.dic) << "«" << c.args << "»";
    EXPECT_EQ(log.Count("脚本参数错误: "), c.errors) << "«" << c.args << "»";
  }
  LogCapture log;
  GameCommonFunc::ConvertStr2StringDic("a:1 t:12:30");
  EXPECT_EQ(log.Count("脚本参数错误: t:12:30"), 1) << "the token is quoted in the line";
}

// The two helpers differ in reach. ConvertRoleName leaves the placeholder alone unless "PLOM" and
// a single blank stand before it, so two blanks or a bare "#Name[1]" come back unchanged.
// ConvertContent replaces each "#Name[1]" wherever it stands. Neither touches "#Name[2]".
TEST_F(GameCommonFuncTest, PlayerNameReplacesThePlaceholder) {
  struct Case {
    std::string in;
    std::string roleName;  // ConvertRoleName
    std::string content;   // ConvertContent
  };
  // Both helpers take the name from the active record, so it must be set before the loop.
  ActiveRecord("A");
  const std::vector<Case> cases = {
      {"PLOM #Name[1]", "PLOM A", "PLOM A"},
      {"PLOM  #Name[1]", "PLOM  #Name[1]", "PLOM  A"},
      {"#Name[1]", "#Name[1]", "A"},
      {"#Name[1]と#Name[1]、そして#Name[1]", "#Name[1]と#Name[1]、そして#Name[1]", "AとA、そしてA"},
      {"no name here", "no name here", "no name here"},
      {"#Name[2]", "#Name[2]", "#Name[2]"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameCommonFunc::ConvertRoleName(c.in), c.roleName) << c.in;
    EXPECT_EQ(GameCommonFunc::ConvertContent(c.in), c.content) << c.in;
  }
}

TEST_F(GameCommonFuncTest, PlayerNameIsEmptyWithoutARecordAndMayHoldThePlaceholder) {
  // No record has been set yet, so the name is empty; the blank after "PLOM" stays.
  EXPECT_EQ(GameCommonFunc::ConvertRoleName("PLOM #Name[1]"), "PLOM ");
  EXPECT_EQ(GameCommonFunc::ConvertContent("[#Name[1]]"), "[]");
  // A name equal to the placeholder must not be replaced again. A loop that searched the result
  // from its start would find it each time and never end.
  ActiveRecord("#Name[1]");
  EXPECT_EQ(GameCommonFunc::ConvertContent("#Name[1]!#Name[1]"), "#Name[1]!#Name[1]");
}

// Ten is written without a leading one (10 is "十", 15 is "十五"), and round tens carry no zero (20
// is "二十"). Below 0 and above 99 the answer is empty text, not an error.
TEST_F(GameCommonFuncTest, NumeralsOfZeroToNinetyNineAndNothingOutside) {
  struct Case {
    int num;
    std::string text;
  };
  const std::vector<Case> cases = {
      {0, "零"},      {1, "一"},     {9, "九"},         {10, "十"},   {11, "十一"},   {15, "十五"}, {19, "十九"},
      {20, "二十"},   {21, "二十一"}, {30, "三十"},       {55, "五十五"}, {90, "九十"}, {99, "九十九"},
      {100, ""},      {-1, ""},      {-15, ""},         {1000, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(GameCommonFunc::ConvertIntegerToString(c.num), c.text) << c.num;

  // The single-digit helper stops at 9: 10 already gives empty text, though the helper above can
  // write it.
  const std::vector<Case> digits = {{0, "零"}, {5, "五"}, {9, "九"}, {10, ""}, {-1, ""}, {-10, ""}};
  for (const Case& c : digits) EXPECT_EQ(GameCommonFunc::ConvertSingleIntegerToChinese(c.num), c.text) << c.num;
}

// On a screen narrower than 16:9 the size grows by the design's aspect over the screen's, so size
// times aspect stays at 640. For 2048 x 1536 that is 360 * (16/9) / (4/3) = 480, for a square
// screen 640. Wider screens keep 360 and are not scaled down.
TEST_F(GameCommonFuncTest, CameraSizeShowsTheDesignWidthOnNarrowerScreens) {
  struct Case {
    int width, height;
    float size;
  };
  // Design 1280 x 720 from the shipped configuration.
  const std::vector<Case> cases = {
      {2048, 1536, 480},  // 4:3
      {1920, 1080, 360},  // 16:9, the design's aspect
      {2340, 1080, 360},  // wider
      {1280, 720, 360},
      {1080, 1080, 640},  // square
      {1600, 1200, 480},
      {720, 1280, 1137.7778f},  // portrait
      {1280, 800, 400},         // 16:10
  };
  for (const Case& c : cases) {
    // The helper reads the current screen size, so it must be set before the call.
    engine::Screen::SetSize(c.width, c.height);
    EXPECT_NEAR(GameCommonFunc::ConvertAdaptableCameraSize(360), c.size, 0.01) << c.width << "x" << c.height;
  }
}

// Words are matched with their case and blanks: "right" and "Up " both give None, as does empty
// text.
TEST_F(GameCommonFuncTest, DirectionWordsAreExact) {
  struct Case {
    std::string word;
    TweenDirection dir;
  };
  const std::vector<Case> cases = {
      {"Up", TweenDirection::Up},         {"Right", TweenDirection::Right},     {"Down", TweenDirection::Down},
      {"Left", TweenDirection::Left},     {"InOutLR", TweenDirection::InOutLR}, {"OutInLR", TweenDirection::OutInLR},
      {"InOutUD", TweenDirection::InOutUD}, {"OutInUD", TweenDirection::OutInUD}, {"Fade", TweenDirection::Fade},
      {"right", TweenDirection::None},    {"Up ", TweenDirection::None},        {"", TweenDirection::None},
  };
  for (const Case& c : cases) EXPECT_EQ(GameCommonFunc::getDirection(c.word), c.dir) << "«" << c.word << "»";
}

// Flags 0, 1, 2, 3, 6 and 9 have their own entry here; other values, a missing flag and a missing
// record fall back to white. Flag 3 is full black with alpha still 1.
TEST_F(GameCommonFuncTest, TintFollowsTheColourFlag) {
  struct Case {
    std::optional<int> flag;
    engine::Color color;
  };
  // Scales channel values of 0 to 255 to the engine's 0 to 1, so 250 becomes about 0.98.
  const float k = 1.0f / 255.0f;
  const std::vector<Case> cases = {
      {0, {1, 1, 1, 1}},
      {1, {250 * k, 235 * k, 215 * k, 1}},
      {2, {200 * k, 200 * k, 220 * k, 1}},
      {3, {0, 0, 0, 1}},
      {6, {220 * k, 205 * k, 225 * k, 1}},
      {9, {250 * k, 215 * k, 180 * k, 1}},
      {4, engine::Color::White()},
      {7, engine::Color::White()},
      {10, engine::Color::White()},
      {-3, engine::Color::White()},
      {std::nullopt, engine::Color::White()},
  };
  for (const Case& c : cases) {
    // Each case installs a new record, so the flag of the case before cannot show through, which
    // matters for the case without a flag.
    if (c.flag) ActiveRecord("A", std::make_pair(std::string("色変化判定"), *c.flag));
    else ActiveRecord("A");
    engine::Color got = GameCommonFunc::GetCharaColorByFlag();
    EXPECT_NEAR(got.r, c.color.r, 1e-6) << c.flag.value_or(-99);
    EXPECT_NEAR(got.g, c.color.g, 1e-6) << c.flag.value_or(-99);
    EXPECT_NEAR(got.b, c.color.b, 1e-6) << c.flag.value_or(-99);
    EXPECT_EQ(got.a, 1.0f);
  }
  // A null record is allowed and removes the active one.
  data->SaveDataMgr()->SetSaveData(nullptr);
  EXPECT_EQ(GameCommonFunc::GetCharaColorByFlag(), engine::Color::White()) << "no save record";
}

TEST_F(GameCommonFuncTest, VoiceVolumesReadTheSettingsOfEachCharacter) {
  using Item = avg::ENUM_VOICESETTING_ITEM;
  // Taken by reference: the volumes below must land in the settings the helpers read, not in a
  // copy.
  auto& vol = data->GetgameMenuSetting()->VolDic;
  vol[Item::GarvVol] = 0.1f;
  vol[Item::WovVol] = 0.5f;
  vol[Item::FribVol] = 0.9f;
  vol[Item::OtherVol] = 0.3f;
  struct Case {
    int roleid;
    float volume;
  };
  // The answer -1 means the id has no voice setting: 0 and 29 lie just outside the accepted ids
  // tried here, 1 and 28.
  const std::vector<Case> cases = {{1, 0.1f}, {9, 0.5f}, {28, 0.9f}, {0, -1}, {29, -1}, {-1, -1}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(GameCommonFunc::GetRoleVoiceNum(c.roleid), c.volume) << c.roleid;
  EXPECT_FLOAT_EQ(GameCommonFunc::GetOtherVoiceNum(), 0.3f);

  // Captured only now, so the lines of the loop above do not count. Id 2 is known but its volume
  // was not set, which gives 1.0 and one log line, unlike the silent -1 of an unknown id.
  LogCapture log;
  EXPECT_FLOAT_EQ(GameCommonFunc::GetRoleVoiceNum(2), 1.0f) << "a missing item reads full";
  EXPECT_EQ(log.lines.size(), 1u);
}

// Ids 1 to 12 bound the names tested; 0, 13 and the largest unsigned value, which is what -1 turns
// into, give empty text.
TEST_F(GameCommonFuncTest, AffectionFlagNamesOfTheRouteCharacters) {
  struct Case {
    unsigned id;
    std::string flag;
  };
  const std::vector<Case> cases = {{1, "好感度GARV"}, {2, "好感度ZUB"}, {7, "好感度JOM"}, {12, "好感度QIRN"},
                                   {0, ""},           {13, ""},         {0xFFFFFFFFu, ""}};
  for (const Case& c : cases) EXPECT_EQ(GameCommonFunc::GetFeelingSelkFlagByRoleID(c.id), c.flag) << c.id;
  EXPECT_EQ(GameCommonFunc::GetRoleName(1), "GARV");
  // Id 2 has an affection flag but no role name, so one lookup cannot stand in for the other.
  EXPECT_EQ(GameCommonFunc::GetRoleName(2), "");
}

TEST_F(GameCommonFuncTest, QuickSortPutsTheLargestFirst) {
  struct Case {
    std::vector<int> in, out;
  };
  const std::vector<Case> cases = {
      {{3, 1, 2, 3}, {3, 3, 2, 1}},
      {{}, {}},
      {{5}, {5}},
      {{1, 2, 3, 4, 5}, {5, 4, 3, 2, 1}},
      {{5, 4, 3, 2, 1}, {5, 4, 3, 2, 1}},
      {{-2, 7, 0, 7, -2, 3}, {7, 7, 3, 0, -2, -2}},
  };
  // Copied on purpose: the sort works in place and the table is const.
  for (Case c : cases) {
    GameCommonFunc::QuickSort(c.in);
    EXPECT_EQ(c.in, c.out);
  }
  // Both bounds are inclusive: positions 1 to 3 hold 9, 2, 8 and become 9, 8, 2, while the 1 in
  // front and the 0 behind stay put.
  std::vector<int> part = {1, 9, 2, 8, 0};
  GameCommonFunc::QuickSort(part, 1, 3);
  EXPECT_EQ(part, (std::vector<int>{1, 9, 8, 2, 0})) << "only positions 1 to 3";
  LogCapture log;
  // The end 7 lies past the last index 4; the call logs one line and leaves the array as it was.
  GameCommonFunc::QuickSort(part, 2, 7);
  EXPECT_EQ(part, (std::vector<int>{1, 9, 8, 2, 0})) << "a range beyond the array sorts nothing";
  EXPECT_EQ(log.lines.size(), 1u);
}

// A type without a folder word also gives an empty path, not "/x", so callers can test the path
// for being empty.
TEST_F(GameCommonFuncTest, FolderWordsAndResourcePaths) {
  using R = avg::ENUM_RESTYPE;
  struct Case {
    R type;
    std::string folder, path;
  };
  const std::vector<Case> cases = {
      {R::atlas, "Atlas", "Atlas/x"}, {R::bytefile, "bytefile", "bytefile/x"}, {R::image, "image", "image/x"},
      {R::effect, "Effect", "Effect/x"}, {R::scene, "Scene", "Scene/x"},     {R::role, "", ""},
      {R::ui, "", ""},                 {R::font, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GameCommonFunc::GetFilePathByResType(c.type), c.folder);
    EXPECT_EQ(GameCommonFunc::GetResourcesPath("x", c.type), c.path);
  }
  // Chapter names are compared as text, not as numbers: "099" and "99" give different icons, and
  // an empty name gives the same one as "99".
  EXPECT_EQ(GameCommonFunc::GetChapterIconByName("099"), "0");
  EXPECT_EQ(GameCommonFunc::GetChapterIconByName("99"), "1");
  EXPECT_EQ(GameCommonFunc::GetChapterIconByName(""), "1");
  EXPECT_EQ(GameCommonFunc::ConvertChapterToText(""), "");
}

// Both ends are allowed results. The draws are random, so only the range is checked, not
// particular values.
TEST_F(GameCommonFuncTest, RandomFloatStaysBetweenItsEnds) {
  for (int i = 0; i < 200; ++i) {
    float v = GameCommonFunc::GetRandFloat(2.0f, 10.0f);
    EXPECT_GE(v, 2.0f);
    EXPECT_LE(v, 10.0f);
  }
}

}  // namespace
}  // namespace commontest
