// The character state record's text form: what it writes field by field,
// that it reads back what it wrote, and that a short or damaged text (from
// an old or broken save) is refused whole with a reason.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "src/stage/characters/RoleEmoArgs.h"

namespace {

using avg::RoleEmoArgs;

// Splitting starts with one empty field and each '=' opens another, so n separators give n + 1
// fields: "a==b=" becomes "a", "", "b" and "". An empty field can thus be told from a missing one,
// at the end of the text too.
std::vector<std::string> Fields(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '=') out.emplace_back();
    else out.back() += c;
  }
  return out;
}

// The eye and mouth values differ, so a mix-up of the two strips shows. Height stands before Width
// in the initialisers while the text writes fw before fh. CamArgs and ArgsType keep their
// defaults, which the first case below expects as an empty field 16 and a 0 in field 13.
RoleEmoArgs Sample() {
  RoleEmoArgs r;
  r.EyeArgs = {0, 2, 24, 64, -20, 110, 2, 1.5f};  // StartX, StartY, Height, Width, PosX, PosY, Edge, MarginX
  r.MouthArgs = {0, 32, 20, 40, -12, 60, 2, 1.5f};
  r.RoleName = "garv";
  r.RoleVoiceName = "garv";
  r.BodyPath = "garv_body_01";
  r.FacePath = "garv_face_01smile";
  r.BodyABName = "role/garv/body";
  r.FaceABName = "role/garv/face";
  r.PosX = -320;
  r.PosY = 0;
  r.OffsetX = 0;
  r.OffsetY = -40;
  r.Layer = 2;
  r.Alpha = 1;
  r.Size = 1;
  r.CharaColor = {1, 1, 1, 1};
  r.IndexInLayer = 0;
  return r;
}

TEST(RoleEmoArgsText, WritesEachFieldAndReadsBackWhatItWrote) {
  struct Case {
    const char* what;
    std::function<void(RoleEmoArgs&)> set;
    std::map<int, std::string> fields;  // expected texts by field index
    // What reading the text back changes against the record written.
    std::function<void(RoleEmoArgs&)> readBack = [](RoleEmoArgs&) {};
  };
  const Case cases[] = {
      {"a shown character",
       [](RoleEmoArgs&) {},
       {{0, "startX:0 startY:2 fw:64 fh:24 x:-20 y:110 frames:3 back:True edge:2 marginx:1.5 frame:-1 min:1 max:5"},
        {1, "startX:0 startY:32 fw:40 fh:20 x:-12 y:60 frames:3 back:True edge:2 marginx:1.5 mouth:true "},
        {2, "garv"}, {3, "garv_body_01"}, {4, "garv_face_01smile"}, {5, "-320"}, {6, "0"}, {7, "2"}, {8, "1"},
        {9, "role/garv/body"}, {10, "role/garv/face"}, {11, "garv"}, {12, "0"}, {13, "0"}, {14, "0"}, {15, "-40"},
        {16, ""}, {17, "1"}, {22, "255"}, {23, "255"}, {24, "255"}}},
      {"empty strings are empty fields",
       [](RoleEmoArgs& r) {
         r.RoleVoiceName.clear();
         r.BodyABName.clear();
         r.CamArgs.clear();
       },
       {{9, ""}, {11, ""}, {16, ""}}},
      {"-1 appends to the layer; an emotion change is type 1",
       [](RoleEmoArgs& r) {
         r.IndexInLayer = -1;
         r.ArgsType = avg::ENUM_ROLEARGS_TYPE::ChangeEmotion;
         r.Layer = -1;
       },
       {{7, "-1"}, {12, "-1"}, {13, "1"}}},
      {"camera arguments keep their blanks and colons",
       [](RoleEmoArgs& r) { r.CamArgs = "size:120 posx:POS_X posy:100 color:F_BLACK"; },
       {{16, "size:120 posx:POS_X posy:100 color:F_BLACK"}}},
      {"floats keep 7 significant digits",
       [](RoleEmoArgs& r) {
         // 1234.5678, -0.000123456789 and a third have more digits than the text keeps, so they
         // come back as slightly different floats, and the case's second function names those.
         // -1280, 132.3529 and 0.5 fit in 7 digits and return unchanged.
         r.PosX = 1234.5678f;
         r.PosY = -0.000123456789f;
         r.Size = 0.5f;
         r.CamPermanentPosX = -1280;
         r.CamPermanentPosY = 132.3529f;
         r.Alpha = 1.0f / 3.0f;
       },
       {{5, "1234.568"}, {6, "-0.0001234568"}, {8, "0.3333333"}, {17, "0.5"}, {20, "-1280"}, {21, "132.3529"}},
       [](RoleEmoArgs& r) {
         r.PosX = 1234.568f;
         r.PosY = -0.0001234568f;
         r.Alpha = 0.3333333f;
       }},
      {"colour to the nearest byte, halves to even, alpha not kept",
       [](RoleEmoArgs& r) { r.CharaColor = {0.5f, 0.1f, 2.5f / 255.0f, 0.25f}; },
       {{22, "128"}, {23, "26"}, {24, "2"}},
       [](RoleEmoArgs& r) { r.CharaColor = {128 / 255.0f, 26 / 255.0f, 2 / 255.0f, 1}; }},
      {"a fresh record",
       [](RoleEmoArgs& r) { r = RoleEmoArgs{}; },
       {{0, "startX:0 startY:0 fw:0 fh:0 x:0 y:0 frames:3 back:True edge:0 marginx:0 frame:-1 min:1 max:5"},
        {2, ""}, {17, "0"}, {22, "0"}},
       [](RoleEmoArgs& r) { r.CharaColor = {0, 0, 0, 1}; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoleEmoArgs r = Sample();
    c.set(r);
    const std::string text = r.ToString();
    const std::vector<std::string> fields = Fields(text);
    ASSERT_EQ(fields.size(), RoleEmoArgs::FieldCount) << text;
    for (const auto& [index, expected] : c.fields) EXPECT_EQ(fields[index], expected) << "field " << index;

    RoleEmoArgs back;
    std::string why;
    ASSERT_TRUE(back.StrToParam(text, &why)) << why;
    RoleEmoArgs expected = r;
    // The expectation is the written record with its known losses applied. In the colour case 0.5
    // * 255 = 127.5 goes to 128, 0.1 * 255 = 25.5 to 26 and 2.5 to 2, so the colour returns as
    // those bytes over 255, with alpha 1.
    c.readBack(expected);
    EXPECT_EQ(back.EyeArgs, expected.EyeArgs);
    EXPECT_EQ(back.MouthArgs, expected.MouthArgs);
    EXPECT_EQ(back.RoleName, expected.RoleName);
    EXPECT_EQ(back.RoleVoiceName, expected.RoleVoiceName);
    EXPECT_EQ(back.CamArgs, expected.CamArgs);
    EXPECT_EQ(back.PosX, expected.PosX);
    EXPECT_EQ(back.PosY, expected.PosY);
    EXPECT_EQ(back.Alpha, expected.Alpha);
    EXPECT_EQ(back.Layer, expected.Layer);
    EXPECT_EQ(back.IndexInLayer, expected.IndexInLayer);
    EXPECT_EQ(back.ArgsType, expected.ArgsType);
    EXPECT_EQ(back.CharaColor, expected.CharaColor);
    // Comparing the rewritten texts covers members not compared above, such as BodyPath, FacePath,
    // OffsetY and Size.
    EXPECT_EQ(back.ToString(), expected.ToString());
  }
}

TEST(RoleEmoArgsText, AStripTextReadsTheSameWithOrWithoutTheAnimatorKeys) {
  avg::RoleEyeArgs full, bare;
  ASSERT_TRUE(full.StrToParam("startX:4 startY:8 fw:64 fh:24 x:-20 y:110 frames:3 back:True edge:2 marginx:1.5 "
                              "frame:-1 min:1 max:5"));
  // Keys may come in a different order, and tokens that are not a known key with one colon are
  // passed over: junk has no colon, a:b:c has two, and nokey: is unknown. For a known key an empty
  // value is an error instead, as the fh: case further down shows.
  ASSERT_TRUE(bare.StrToParam("x:-20 startX:4 fw:64 startY:8 fh:24 y:110 marginx:1.5 edge:2 junk nokey: a:b:c"));
  EXPECT_EQ(full, bare);
  avg::RoleEyeArgs later;
  ASSERT_TRUE(later.StrToParam("x:1 x:2"));
  EXPECT_EQ(later.PosX, 2) << "a repeated key takes its later value";
}

TEST(RoleEmoArgsText, AShortOrDamagedTextIsRefusedWholeAndChangesNothing) {
  const std::string good = Sample().ToString();
  // Rebuilds the good text with one field replaced and still 25 fields, so a refusal comes from
  // the value and not from the count. The value itself must hold no '='.
  auto withField = [&](int index, const std::string& value) {
    std::vector<std::string> f = Fields(good);
    f[index] = value;
    std::string out;
    for (std::size_t i = 0; i < f.size(); ++i) out += (i ? "=" : "") + f[i];
    return out;
  };
  struct Case {
    const char* what;
    std::string text;
    const char* reason;  // a part of the logged reason
  };
  // The trailing '=' of the ten-field text counts as an empty tenth field, and cutting the good
  // text before its last '=' leaves 24. The reason is matched by a part of it: the count found, or
  // the name of what failed to parse.
  const Case cases[] = {
      {"one field", "garv", "1 of 25"},
      {"a cut-in record's ten fields", "c_sword=cutin/sword=0=0=1=3=1=cutin=0=", "10 of 25"},
      {"the last field missing", good.substr(0, good.rfind('=')), "24 of 25"},
      {"a word for a number", withField(5, "left"), "PosX"},
      {"a blank inside a number", withField(8, "0 5"), "Alpha"},
      {"not a finite number", withField(17, "nan"), "Size"},
      {"a fraction for an integer", withField(7, "2.5"), "Layer"},
      {"an integer out of range", withField(12, "99999999999"), "IndexInLayer"},
      {"an unknown record type", withField(13, "7"), "ArgsType"},
      {"a colour that is no integer", withField(23, "x"), "green"},
      {"an eye value that is no number", withField(0, "startX:zero fw:64"), "EyeArgs"},
      {"a mouth value that is no number", withField(1, "fh:"), "MouthArgs"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoleEmoArgs r = Sample();
    // The texts built from the good record carry "garv" in field 2, ahead of most damaged fields,
    // so a reader that stored fields while still parsing would overwrite this name.
    r.RoleName = "kept";
    std::string why;
    EXPECT_FALSE(r.StrToParam(c.text, &why));
    EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    EXPECT_EQ(r.RoleName, "kept") << "a refused text changes nothing";
    EXPECT_EQ(r.PosX, -320);
  }
  RoleEmoArgs r = Sample();
  // The empty text is accepted although it also has fewer than 25 fields. The pointer for the
  // reason is optional and left out here.
  EXPECT_TRUE(r.StrToParam("")) << "an empty text changes nothing";
  EXPECT_EQ(r.ToString(), good);
  RoleEmoArgs longer;
  EXPECT_TRUE(longer.StrToParam(good + "=extra=fields"));
  EXPECT_EQ(longer.ToString(), good) << "fields after the 25th are ignored";
}

}  // namespace
