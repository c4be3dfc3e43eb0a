/*
 * Checks how single records turn into typed rows. ReadOne writes a list of columns into a buffer,
 * lets the row class read it back and requires that the record is used up exactly; the tests then
 * compare the fields. The columns must be given in file order with the right wrapper type, because
 * nothing in the bytes names or tags them. Neighbouring columns of one type get different values,
 * so that a swapped pair shows up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/assets/tables/DB_Manager.h"
#include "src/assets/tables/S_FeelingMurvLuochadu_DB.h"
#include "src/assets/tables/S_MarchingMurvChapterDetail_DB.h"
#include "tests/src/tables/TablesFixture.h"

namespace avg {
namespace {

using namespace tablestest;

// Reads one record into a row; the buffer must be used up exactly.
template <typename Row>
Row ReadOne(const std::vector<Column>& record) {
  // The two expectations cover both directions of a mismatch: a Read that takes more columns than
  // the record has runs into the end and fails, one that takes fewer leaves bytes remaining.
  // Either would shift the following records in a real file.
  avg::BinaryBuffer out;
  for (const auto& c : record) Put(out, c);
  Bytes bytes = out.TakeBytes();
  BinaryBuffer in(bytes);
  Row row;
  row.Read(in);
  EXPECT_FALSE(in.Failed());
  EXPECT_EQ(in.Remaining(), 0u);
  return row;
}

// Only the X position varies; the other columns are fixed so that the tests can check their
// scaling. For example, 900 in the rotation column must read as 90 degrees and 7205 in the last
// one as 720.5.
std::vector<Column> ImageRecord(std::int32_t posX) {
  return {U32{5}, std::string("bg_day"), std::string("bg_day"), std::string("image/bg/common"), I32{posX}, I32{-5},
          I32{900}, I32{10}, I32{25}, I32{1}, std::string("ab"), I32{12800}, I32{7205}};
}

TEST(TableRowsTest, TenthsAndHundredthsReadAsFloats) {
  struct Case {
    std::int32_t column;
    float value;
  };
  // The value is divided as a float: 15 gives 1.5 and -5 gives -0.5, where an integer division
  // would lose the fraction.
  for (const Case& c : std::vector<Case>{{15, 1.5f}, {-5, -0.5f}, {0, 0.0f}, {10, 1.0f}}) {
    auto row = ReadOne<S_ImageResource_DB>(ImageRecord(c.column));
    EXPECT_FLOAT_EQ(row.PosX, c.value) << c.column;
  }
  auto row = ReadOne<S_ImageResource_DB>(ImageRecord(15));
  EXPECT_EQ(row.Id, 5u);
  EXPECT_FLOAT_EQ(row.PosY, -0.5f);
  EXPECT_FLOAT_EQ(row.Rotate, 90.0f);
  EXPECT_FLOAT_EQ(row.ScaleX, 1.0f);
  EXPECT_FLOAT_EQ(row.ScaleY, 2.5f);
  EXPECT_EQ(row.ImageType, ENUM_IMAGE_TYPE::BG);
  EXPECT_EQ(row.ImageABName, "ab");
  EXPECT_FLOAT_EQ(row.RealSizeWidth, 1280.0f);
  EXPECT_FLOAT_EQ(row.RealSizeHeght, 720.5f);
}

// Unlike the image columns, these are divided as integers, so the fraction is cut off: 105 becomes
// 10, -15 becomes -1 rather than -2, and both 9 and -9 become 0.
TEST(TableRowsTest, SettingDefaultsAreWholeTenthsTowardZero) {
  struct Case {
    std::int32_t def, min, max;
    std::int32_t wantDef, wantMin, wantMax;
  };
  const std::vector<Case> cases = {
      {105, -15, 7, 10, -1, 0},
      {100, -10, 1000, 10, -1, 100},
      {-9, 9, -19, 0, 0, -1},
  };
  for (const Case& c : cases) {
    auto row = ReadOne<S_SettingDefault_DB>(
        {U32{3}, I32{1}, std::string("1_4"), I32{c.def}, I32{c.min}, I32{c.max}, I32{2}});
    EXPECT_EQ(row.DefaultValue, c.wantDef) << c.def;
    EXPECT_EQ(row.MinValue, c.wantMin) << c.min;
    EXPECT_EQ(row.MaxValue, c.wantMax) << c.max;
    EXPECT_EQ(row.SecName, "1_4");
    EXPECT_EQ(row.SettingDataType, 2);
  }
}

// Scale and positions are in hundredths here, so 50 reads as 0.5 and 250 as 2.5. A scale of 0 is
// replaced by 1, while a negative one keeps its sign: -100 gives -1.
TEST(TableRowsTest, EffectScaleOfZeroReadsAsOneAndLoopIsAnyNonZero) {
  struct Case {
    std::int32_t scale;
    float wantScale;
    std::int32_t loop;
    bool wantLoop;
  };
  const std::vector<Case> cases = {
      {0, 1.0f, 0, false}, {50, 0.5f, 2, true}, {-100, -1.0f, -1, true}, {150, 1.5f, 1, true}};
  for (const Case& c : cases) {
    auto row = ReadOne<S_EffectResource_DB>({U32{1}, I32{7}, std::string("flag"), std::string("file"), I32{1}, I32{250},
                                             I32{-50}, I32{c.scale}, std::string("common"), std::string("script"),
                                             I32{c.loop}});
    EXPECT_FLOAT_EQ(row.EffectScale, c.wantScale) << c.scale;
    EXPECT_EQ(row.isLoop, c.wantLoop) << c.loop;
    EXPECT_FLOAT_EQ(row.EffectPosX, 2.5f);
    EXPECT_FLOAT_EQ(row.EffectPosY, -0.5f);
    EXPECT_EQ(row.EffectScriptName, "script");
  }
}

// A count of zero or less reads no ids, yet CGNumber keeps the raw value, so -2 goes with an empty
// list. Code that loops over the ids should therefore use the size of the list.
TEST(TableRowsTest, GalleryPictureReadsAsManyIdsAsItsCount) {
  struct Case {
    std::int32_t count;
    std::vector<std::uint32_t> ids;
  };
  for (const Case& c : std::vector<Case>{{3, {11, 12, 13}}, {1, {9}}, {0, {}}, {-2, {}}}) {
    std::vector<Column> record = {U32{1}, I32{2}, std::string("icon"), I32{c.count}};
    for (std::uint32_t id : c.ids) record.push_back(U32{id});
    // The columns after the list prove where reading went on. One id too many would swallow the
    // 77, one too few would deliver an id in its place.
    record.push_back(U32{77});
    record.push_back(std::string("func"));
    auto row = ReadOne<S_AppreciateCG_DB>(record);
    EXPECT_EQ(row.CGNumber, c.count);
    EXPECT_EQ(row.CGIDList, c.ids) << c.count;
    EXPECT_EQ(row.CGTypeID, 77u) << c.count;
    EXPECT_EQ(row.CGJumpFuncName, "func");
  }
}

TEST(TableRowsTest, GalleryCountBeyondTheDataFailsWithoutReserving) {
  avg::BinaryBuffer out;
  // The count claims 2147483647 ids but only one follows. The read must fail, and the list must
  // stay empty instead of keeping the one id that is there.
  for (const auto& c : std::vector<Column>{U32{1}, I32{2}, std::string("icon"), I32{0x7FFFFFFF}, U32{1}}) Put(out, c);
  Bytes bytes = out.TakeBytes();
  BinaryBuffer in(bytes);
  S_AppreciateCG_DB row;
  row.Read(in);
  EXPECT_TRUE(in.Failed());
  EXPECT_TRUE(row.CGIDList.empty());
}

TEST(TableRowsTest, GlossaryScriptNumberIsKeptAsDecimalText) {
  struct Case {
    std::int32_t column;
    const char* text;
  };
  // The smallest 32-bit integer is spelled as -2147483647 - 1 because 2147483648 does not fit an
  // int before the minus sign is applied.
  for (const Case& c : std::vector<Case>{{-12, "-12"}, {7, "7"}, {0, "0"}, {-2147483647 - 1, "-2147483648"}}) {
    auto row = ReadOne<S_DictionaryResource_DB>({U32{4}, U32{2}, std::string("name"), std::string("pic"),
                                                 std::string("content"), I32{c.column}, std::string("title")});
    EXPECT_EQ(row.ScriptName, c.text);
    EXPECT_EQ(row.ListNum, 2u);
    EXPECT_EQ(row.Title, "title");
  }
}

TEST(TableRowsTest, CharacterStateSharesEdgeAndMarginBetweenEyeAndMouth) {
  std::vector<Column> record = {U32{101}, I32{1}, std::string("normal")};
  // The values 1 to 12 equal their position among the float columns: 1 to 6 belong to the eye, 7
  // to 12 to the mouth. A field that holds 9 was thus read from the ninth float.
  for (int i = 1; i <= 12; ++i) record.push_back(F32{static_cast<float>(i)});
  for (const char* s : {"body", "face"}) record.push_back(std::string(s));
  // Edge occurs once in the file, and both the eye and the mouth receive the 2.5. The same holds
  // for the margin of 0.75 that closes the record.
  record.push_back(F32{2.5f});
  record.push_back(F32{-3});
  record.push_back(F32{4});
  for (const char* s : {"bodypkg", "facepkg", "group"}) record.push_back(std::string(s));
  record.push_back(F32{0.75f});
  auto row = ReadOne<S_RoleState_DB>(record);
  EXPECT_EQ(row.RoleID, ENUM_ROLE_ID{1});
  // Width comes before Height in the file.
  EXPECT_EQ(row.EyeArgs.StartX, 1);
  EXPECT_EQ(row.EyeArgs.Width, 3);
  EXPECT_EQ(row.EyeArgs.Height, 4);
  EXPECT_EQ(row.EyeArgs.PosY, 6);
  EXPECT_EQ(row.MouthArgs.StartX, 7);
  EXPECT_EQ(row.MouthArgs.Width, 9);
  EXPECT_EQ(row.MouthArgs.PosY, 12);
  EXPECT_EQ(row.EyeArgs.Edge, 2.5f);
  EXPECT_EQ(row.MouthArgs.Edge, 2.5f);
  EXPECT_EQ(row.EyeArgs.MarginX, 0.75f);
  EXPECT_EQ(row.MouthArgs.MarginX, 0.75f);
  EXPECT_EQ(row.StatePosX, -3);
  EXPECT_EQ(row.StatePosY, 4);
  EXPECT_EQ(row.FaceNamePre, "face");
  EXPECT_EQ(row.RoleGroupName, "group");
}

// The row classes are compared by column position, so the order of these lists is the file format.
// Changing it in a Read function would break the files already packed, even where the types still
// fit.
TEST(TableRowsTest, ColumnsInFileOrderWhereFieldsAreDeclaredOtherwise) {
  auto emotion = ReadOne<S_RoleEmotion_DB>({U32{1}, std::string("name"), I32{101}, std::string("file")});
  EXPECT_EQ(emotion.StateID, 101);
  EXPECT_EQ(emotion.EmotionFileName, "file");

  auto word = ReadOne<S_DictionaryHighLightText_DB>({U32{1}, std::string("#key"), std::string("word"), U32{9}});
  EXPECT_EQ(word.ScriptHighLightKey, "#key");
  EXPECT_EQ(word.HighLightText, "word");
  EXPECT_EQ(word.DicDataId, 9u);

  auto chapter = ReadOne<S_MarchingSelkChapter_DB>(
      {U32{1}, std::string("year"), std::string("chapter"), I32{1}, U32{2}, I32{120}, std::string("flag")});
  EXPECT_EQ(chapter.YearName, "year");
  EXPECT_EQ(chapter.ChapterName, "chapter");
  EXPECT_EQ(chapter.DetailID, 2u);

  auto detail = ReadOne<S_MarchingSelkChapterDetail_DB>(
      {U32{1}, std::string("show"), std::string("title"), std::string("icon"), std::string("path"), I32{100}, I32{50},
       std::string("script"), std::string("func"), std::string("content"), U32{3}, I32{-200}});
  EXPECT_EQ(detail.MaxFeelingValue, 100) << "the maximum comes first in the file";
  EXPECT_EQ(detail.MinFeelingValue, 50);
  EXPECT_EQ(detail.RoleID, 3u);
  EXPECT_EQ(detail.TitlePosX, -200);

  // The two integers before the ranges are switches, and a non-zero value such as 3 counts as
  // open. The ranges follow as maximum before minimum, for the feeling first.
  auto murv = ReadOne<S_MarchingMurvChapterDetail_DB>(
      {U32{1}, std::string("t"), std::string("tp"), std::string("ip"), std::string("c"), I32{0}, I32{3}, I32{90}, I32{10},
       I32{80}, I32{20}, std::string("s"), std::string("f")});
  EXPECT_FALSE(murv.LuochaduIsOpen);
  EXPECT_TRUE(murv.FeelingIsOpen);
  EXPECT_EQ(murv.FeelingMax, 90);
  EXPECT_EQ(murv.FeelingMin, 10);
  EXPECT_EQ(murv.LuochaduMax, 80);
  EXPECT_EQ(murv.LuochaduMin, 20);
}

// The number after the underscore is the value: "level_3" gives 3 and "level_-4" gives -4. Text
// that holds no plain number there gives 0, as with "level_3_1" or "level_x", and an empty flag
// text gives -1, which keeps it apart from a flag of value 0.
TEST(TableRowsTest, SecondGaugeFlagValueComesFromTheFlagText) {
  struct Case {
    const char* flag;
    std::int32_t value;
  };
  const std::vector<Case> cases = {
      {"level_3", 3}, {"level_3_1", 0}, {"", -1}, {"level", 0}, {"level_x", 0}, {"level_-4", -4}, {"_12", 12},
      {"level_", 0},
  };
  for (const Case& c : cases) {
    auto row = ReadOne<S_FeelingMurvLuochadu_DB>({U32{1}, U32{2}, I32{0}, I32{10}, std::string(c.flag),
                                                  std::string("icon"), std::string("state"), I32{1}, I32{2}, I32{3},
                                                  I32{4}});
    EXPECT_EQ(row.FlagValue, c.value) << c.flag;
    EXPECT_EQ(row.RoleIconHeight, 4);
  }
}

// The enumerations are stored as plain integers, so their numeric values are part of the file
// format: 2 must stay loopeffect and 1 must stay SaveData. GetGUID returns the value of the id
// column.
TEST(TableRowsTest, SoundTypeAndFlagTypeReadAsTheirEnumerations) {
  auto sound = ReadOne<S_SoundResource_DB>(
      {U32{1}, std::string("bgm_title"), std::string("bgm_title"), std::string("bgm"), I32{2}});
  EXPECT_EQ(sound.SoundType, ENUM_SOUNDTYPE::loopeffect);
  sound.OnParseFinished();
  auto flag = ReadOne<S_GameFlag_DB>({U32{3}, std::string("f"), I32{1}});
  EXPECT_EQ(flag.FlagType, ENUM_FLAG_TYPE::SaveData);
  EXPECT_EQ(flag.GetGUID(), 3u);
}

}  // namespace
}  // namespace avg
