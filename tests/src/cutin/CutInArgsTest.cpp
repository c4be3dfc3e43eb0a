// The cut-in record's text form (ten fields joined by "="), read back from
// saves, and the placement tokens of a cut-in's camera arguments.
#include <gtest/gtest.h>

#include <string>

#include "src/stage/cutins/CutInArgs.h"

namespace cutintest {
namespace {

using avg::CutInArgs;
using avg::CutInPlacement;
using avg::ENUM_CUTINARGS_TYPE;

// Builds a record from its ten values, given in the order in which the text form writes them, so a
// table row can be compared with its text from left to right.
CutInArgs Record(std::string name, std::string path, float x, float y, float alpha, int layer, std::string group,
                 int index, ENUM_CUTINARGS_TYPE type, std::string cam) {
  CutInArgs a;
  a.CutInName = std::move(name);
  a.CutInPath = std::move(path);
  a.PosX = x;
  a.PosY = y;
  a.Alpha = alpha;
  a.Layer = layer;
  a.GroupName = std::move(group);
  a.IndexInLayer = index;
  a.ArgsType = type;
  a.CamArgs = std::move(cam);
  return a;
}

// Ten fields need nine "=", so an empty record still writes them all: "==0=0=0=0==0=0=". The type
// is written as a number, 0 for a show and 1 for a change. Floats take the shortest form that
// reads back to the same value, and negative zero loses its sign.
TEST(CutInArgsText, WritesTenFieldsInOrderAndReadsThemBack) {
  constexpr auto Show = ENUM_CUTINARGS_TYPE::ShowCutIn;
  constexpr auto Change = ENUM_CUTINARGS_TYPE::ChangeCutIn;
  struct Case {
    const char* what;
    CutInArgs record;
    const char* text;
  };
  const Case cases[] = {
      {"a new record: empty strings and zeros", CutInArgs(), "==0=0=0=0==0=0="},
      {"a fresh show before placing", Record("c_fix_a", "role/cutin/fixture", 100, 50, 0, -2, "c_fix", -1, Show, ""),
       "c_fix_a=role/cutin/fixture=100=50=0=-2=c_fix=-1=0="},
      {"camera args with blanks and colons",
       Record("c_fix_a", "role/cutin/fixture", 36, -40, 1, 0, "c_fix", 3, Show, "size:80 posx:10"),
       "c_fix_a=role/cutin/fixture=36=-40=1=0=c_fix=3=0=size:80 posx:10"},
      {"a change", Record("b", "p", 0, 0, 1, 2001, "g", 0, Change, "posy:POS_Y"), "b=p=0=0=1=2001=g=0=1=posy:POS_Y"},
      {"fractions in their shortest form", Record("n", "p", 0.5f, -63.75f, 0.25f, 1, "g", 0, Show, ""),
       "n=p=0.5=-63.75=0.25=1=g=0=0="},
      {"seven-digit floats", Record("n", "p", 123.4567f, -0.1234567f, 0.3333333f, 1, "g", 0, Show, ""),
       "n=p=123.4567=-0.1234567=0.3333333=1=g=0=0="},
      {"large and negative zero", Record("n", "p", 1e24f, -0.0f, 1, -35000, "g", 0, Show, ""),
       "n=p=1e24=0=1=-35000=g=0=0="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.record.ToString(), c.text);
    // Filled with other values first, so a field the reader forgets to set shows up as a
    // difference.
    CutInArgs back = Record("old", "old", 9, 9, 9, 9, "old", 9, Change, "old");
    std::string why;
    ASSERT_TRUE(back.StrToParam(c.text, &why)) << why;
    // Holds for the negative zero too: it comes back as plain zero, and the two compare equal as
    // floats.
    EXPECT_EQ(back, c.record);
    EXPECT_EQ(back.ToString(), c.text) << "the text reads back unchanged";
  }
}

// Reading is strict. The count must be exactly ten, so a further "=" inside the camera arguments
// makes 11 pieces and is refused. Numbers may not have a leading blank, be nan or inf, or
// overflow: 1e40 is beyond a float and 99999999999 beyond the int of Layer. IndexInLayer accepts
// -1, as the table above shows, but not -2, and ArgsType takes only 0 and 1.
TEST(CutInArgsText, ShortOrMalformedTextsAreRefusedWholeAndLeaveTheRecordAsItWas) {
  struct Case {
    const char* text;
    const char* reason;  // part of the reason given
  };
  const Case cases[] = {
      {"", "empty"},
      {"c_fix_a", "1 of 10"},
      {"c_fix_a=role/cutin/fixture=36=-40=1=0=c_fix=3=0", "9 of 10"},
      {"n=p=x=0=0=0=g=0=0=", "PosX"},
      {"n=p=0= 1=0=0=g=0=0=", "PosY"},
      {"n=p=0=0=nan=0=g=0=0=", "Alpha"},
      {"n=p=0=0=inf=0=g=0=0=", "Alpha"},
      {"n=p=0=0=0=1.5=g=0=0=", "Layer"},
      {"n=p=0=0=0=99999999999=g=0=0=", "Layer"},
      {"n=p=0=0=0=0=g==0=", "IndexInLayer"},
      {"n=p=0=0=0=0=g=-2=0=", "IndexInLayer"},
      {"n=p=0=0=0=0=g=0=2=", "ArgsType"},
      {"n=p=0=0=0=0=g=0=-1=", "ArgsType"},
      {"n=p=1e40=0=0=0=g=0=0=", "PosX"},
      {"n=p=1=2=1=0=g=0=0=size:80=extra", "11 pieces"},
      // A character's record (25 pieces) is not read as a cut-in.
      {"startX:0 startY:0=startX:0 mouth:true =garv=body=face=0=0=0=1=ab=ab=garv=0=0=0=0==1=0=0=0=0=255=255=255",
       "25 pieces"},
  };
  const CutInArgs before = Record("keep", "keep/path", 7, 8, 0.5f, 3, "keep_g", 2, ENUM_CUTINARGS_TYPE::ShowCutIn,
                                  "size:120");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case starts from the same filled record, so a field changed before the error was found
    // would be seen.
    CutInArgs a = before;
    std::string why;
    EXPECT_FALSE(a.StrToParam(c.text, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(a, before);
    // Parse follows the same rules but reports a refusal as an empty optional.
    EXPECT_FALSE(CutInArgs::Parse(c.text).has_value());
  }
}

// Size is a percentage: 150 gives 1.5. The posx values are scaled by -16/9, so 36 becomes -64 and
// the sign flips; the posy values by 45/34, so 544 becomes 720. DEF_SIZE, POS_X and POS_Y count as
// valid and restore 1 and 0. A bad token does not undo an earlier good one: after "posx:36
// posx:bad" the offset is still -64. Offsets are whole numbers, so "posx:1.5" is skipped.
TEST(CutInPlacementTokens, SizeAndOffsetsFollowTheLastValidTokenOfEachKey) {
  struct Case {
    const char* tokens;
    float scale, x, y;
  };
  const Case cases[] = {
      {"", 1, 0, 0},
      {"size:150 posx:36 posy:-68", 1.5f, -64, -90},
      {"size:150 posx:36 posy:-68 size:DEF_SIZE posx:POS_X posy:POS_Y", 1, 0, 0},
      {"size:80  posx:+9", 0.8f, -16, 0},
      {"posx:1:2 posy a:b size:x posx:1.5", 1, 0, 0},
      {"posx:36 posx:bad", 1, -64, 0},
      {"color:red size:200", 2, 0, 0},
      {"posy:544", 1, 0, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens);
    const CutInPlacement p = CutInPlacement::Read(c.tokens);
    EXPECT_FLOAT_EQ(p.Scale, c.scale);
    EXPECT_FLOAT_EQ(p.OffsetX, c.x);
    EXPECT_FLOAT_EQ(p.OffsetY, c.y);
  }
}

// Only tokens that would set an offset are dropped, POS_X included. Malformed ones such as
// "posx:1:2" or a bare "posy" set nothing and stay. The remaining tokens are joined by single
// blanks, with none left at the ends.
TEST(CutInPlacementTokens, TheKeptTokensLoseOnlyTheOnesThatSetAnOffset) {
  struct Case {
    const char* tokens;
    const char* kept;
  };
  const Case cases[] = {
      {"", ""},
      {"size:150 posx:36 posy:-68", "size:150"},
      {"posx:POS_X  size:80 posy:2", "size:80"},
      {"posx:1:2 posy size:90", "posx:1:2 posy size:90"},
      {"posx:36 posy:-68", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tokens);
    const std::string kept = CutInPlacement::WithoutOffsets(c.tokens);
    EXPECT_EQ(kept, c.kept);
    // Reads both texts to tie the two functions together: what is kept must give the same size and
    // no offset.
    const CutInPlacement before = CutInPlacement::Read(c.tokens);
    const CutInPlacement after = CutInPlacement::Read(kept);
    EXPECT_FLOAT_EQ(after.Scale, before.Scale) << "the size stays";
    EXPECT_FLOAT_EQ(after.OffsetX, 0);
    EXPECT_FLOAT_EQ(after.OffsetY, 0);
  }
}

}  // namespace
}  // namespace cutintest
