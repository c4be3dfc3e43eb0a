// The background record's text form: written in field order joined by "+",
// read back to the same record; damaged texts (from a save) are refused
// whole with a reason instead of raising, so the caller can skip them.
#include <gtest/gtest.h>

#include <string>

#include "src/stage/pictures/BGActionArgs.h"

namespace stagetest {
namespace {

using avg::BGActionArgs;

// Sets all sixteen fields in the order in which the text holds them. kExample below is this record
// written out, so the two have to be changed together.
BGActionArgs Example() {
  BGActionArgs r;
  r.Path = "bg01";
  r.ABName = "image/bg/bg01";
  r.Alpha = 0;
  r.PosX = -12.5f;
  r.PosY = 0;
  r.Width = 1280;
  r.Height = 720;
  r.Size = 1;
  r.Layer = 0;
  r.RotateX = 1;
  r.RotateY = 1;
  r.ImgID = 7;
  r.BGSeed = 3;
  r.RealWidth = 2048;
  r.RealHeight = 1024;
  r.Name = "Bg";
  return r;
}

constexpr const char* kExample = "bg01+image/bg/bg01+0+-12.5+0+1280+720+1+0+1+1+7+3+2048+1024+Bg";

TEST(BGActionArgsTest, TheExampleRecordIsWrittenInFieldOrderAndReadsBackTheSame) {
  EXPECT_EQ(Example().ToString(), kExample);
  BGActionArgs back;
  std::string why;
  ASSERT_TRUE(back.StrToParam(kExample, &why)) << why;
  EXPECT_EQ(back, Example());
  EXPECT_EQ(back.ToString(), kExample);
}

TEST(BGActionArgsTest, ANewRecordHasEmptyTextsAndZeroNumbers) {
  // Sixteen parts need fifteen separators: two empty texts, thirteen zeros and an empty name after
  // the last plus.
  EXPECT_EQ(BGActionArgs().ToString(), "++0+0+0+0+0+0+0+0+0+0+0+0+0+");
}

TEST(BGActionArgsTest, NumbersAreWrittenSoTheyReadBackExactly) {
  // The values are picked to strain the writing: 1/3 has no exact decimal form, 123456.78 needs
  // more than six digits, -3e38 lies close to the largest float and 1e-45 is the smallest one
  // above zero. The comparison is exact, with no tolerance.
  for (float v : {0.1f, -0.5f, 1.0f / 3, 123456.78f, -1280.0f, 1e7f, 3e-5f, 1e24f, -3e38f, 1e-45f}) {
    SCOPED_TRACE(v);
    BGActionArgs r = Example();
    r.PosX = v;
    const std::string text = r.ToString();
    std::optional<BGActionArgs> back = BGActionArgs::Parse(text);
    ASSERT_TRUE(back.has_value()) << text;
    EXPECT_EQ(back->PosX, v);
  }
  // Dropping the sign still reads back as equal, since -0 and 0 compare equal as floats.
  EXPECT_EQ(BGActionArgs::NumberText(-0.0f), "0");
  EXPECT_EQ(BGActionArgs::NumberText(1280.0f), "1280");
  EXPECT_EQ(BGActionArgs::NumberText(0.5f), "0.5");
  // The usual printf form would be 1e+24, and its plus would split the number into two parts when
  // read.
  EXPECT_EQ(BGActionArgs::NumberText(1e24f), "1e24") << "a written number never holds the separator";
}

TEST(BGActionArgsTest, TextsOfEveryShapeAreReadOrRefusedWithTheirReason) {
  struct Case {
    const char* text;
    bool ok;
    const char* why;  // part of the reason when refused
  };
  // Refused rows are short of parts or spoil a single number. An empty text still counts as one
  // part. Numbers may not be empty, carry blanks or trailing letters, or be nan, infinite or too
  // large for a float. ImgID refuses a minus sign and 4294967296, which is 2^32; BGSeed refuses
  // 2147483648, which is 2^31, and fractions.
  const Case cases[] = {
      {kExample, true, ""},
      // An empty picture name is a well-formed text (the command then loads nothing).
      {"+image/bg/bg01+0+-12.5+0+1280+720+1+0+1+1+7+3+2048+1024+Bg", true, ""},
      // Parts after the sixteenth are ignored.
      {"bg01+image/bg/bg01+0+-12.5+0+1280+720+1+0+1+1+7+3+2048+1024+Bg+extra", true, ""},
      {"bg01+image/bg/bg01+0+-12.5+0+1280+720+1+0+1+1+7+3+2048+1024", false, "15 of 16"},
      {"", false, "1 of 16"},
      {"bg01", false, "1 of 16"},
      {"bg01+image/bg/bg01+x+-12.5+0+1280+720+1+0+1+1+7+3+2048+1024+Bg", false, "Alpha"},
      {"bg01+image/bg/bg01+0+-12.5+0+1280+720+1+0+1+1+7+3+2048+1024x+Bg", false, "RealHeight"},
      {"bg01+image/bg/bg01+0+ 1+0+1280+720+1+0+1+1+7+3+2048+1024+Bg", false, "PosX"},
      {"bg01+image/bg/bg01+0+nan+0+1280+720+1+0+1+1+7+3+2048+1024+Bg", false, "PosX"},
      {"bg01+image/bg/bg01+0+inf+0+1280+720+1+0+1+1+7+3+2048+1024+Bg", false, "PosX"},
      {"bg01+image/bg/bg01+0+1e999+0+1280+720+1+0+1+1+7+3+2048+1024+Bg", false, "PosX"},
      {"bg01+image/bg/bg01+0+0+0+1280+720+1+0+1+1+-7+3+2048+1024+Bg", false, "ImgID"},
      {"bg01+image/bg/bg01+0+0+0+1280+720+1+0+1+1+4294967296+3+2048+1024+Bg", false, "ImgID"},
      {"bg01+image/bg/bg01+0+0+0+1280+720+1+0+1+1+7+2147483648+2048+1024+Bg", false, "BGSeed"},
      {"bg01+image/bg/bg01+0+0+0+1280+720+1+0+1+1+7+1.5+2048+1024+Bg", false, "BGSeed"},
      {"bg01+image/bg/bg01+0+0+0+1280+720+1+0+1+1+7++2048+1024+Bg", false, "BGSeed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BGActionArgs r = Example();
    // A marker that no text contains, so a partial write would show. In the RealHeight row
    // fourteen parts are well formed before the bad one, and even then none of them may reach the
    // record.
    r.Path = "kept";
    std::string why;
    EXPECT_EQ(r.StrToParam(c.text, &why), c.ok);
    if (c.ok) {
      EXPECT_TRUE(why.empty());
    } else {
      EXPECT_NE(why.find(c.why), std::string::npos) << why;
      EXPECT_EQ(r.Path, "kept") << "a refused text leaves the record as it was";
    }
  }
}

TEST(BGActionArgsTest, TheSeedAndAlphaOfAStoredTextCanBeRewritten) {
  BGActionArgs r = *BGActionArgs::Parse(kExample);
  r.BGSeed = 0;
  r.Alpha = 1;
  // Only the third part (alpha, 0 to 1) and the thirteenth (seed, 3 to 0) differ from kExample;
  // the other parts must come out unchanged.
  EXPECT_EQ(r.ToString(), "bg01+image/bg/bg01+1+-12.5+0+1280+720+1+0+1+1+7+0+2048+1024+Bg");
}

}  // namespace
}  // namespace stagetest
