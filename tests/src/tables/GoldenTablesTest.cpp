// Golden records: every loaded table's file written out byte by byte, as
// the format defines it (a little-endian record count, then each record's
// columns: 32-bit little-endian integers and floats, strings as a 7-bit-group
// byte length and UTF-8), and the values the reader must make of them. The
// bytes are typed here, not produced by the table writer, so a column list
// that drifts from the format (two columns swapped, a kind changed, a column
// lost) fails here even though the writer and the reader would still agree
// with each other.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "src/assets/tables/DB_Manager.h"
#include "tests/src/tables/TablesFixture.h"

namespace avg {
namespace {

using tablestest::Bytes;
using tablestest::ErrorCapture;
using Ids = std::vector<std::uint32_t>;

// Hex digit pairs; spaces and line breaks between them are ignored.
Bytes FromHex(std::string_view hex) {
  // high keeps the first digit of a pair until the second arrives, and -1 means that no digit is
  // waiting. Zero cannot serve as that mark, because 0 is itself a digit: in 0F the first step
  // stores 0 and the second appends 0 times 16 plus 15, or 15.
  Bytes out;
  int high = -1;
  for (char c : hex) {
    // isspace and isdigit are defined just for unsigned char values and EOF, so a plain char that
    // may be negative is converted first.
    if (std::isspace(static_cast<unsigned char>(c))) continue;
    const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                      : (c >= 'A' && c <= 'F')                     ? c - 'A' + 10
                      : (c >= 'a' && c <= 'f')                     ? c - 'a' + 10
                                                                   : -1;
    // ASSERT macros cannot be used in a function that returns a value, so the failure is recorded
    // here and an empty result is returned, which the calling test then refuses.
    EXPECT_GE(digit, 0) << "not a hex digit: " << c;
    if (digit < 0) return {};
    if (high < 0) {
      high = digit;
    } else {
      out.push_back(static_cast<std::uint8_t>(high << 4 | digit));
      high = -1;
    }
  }
  // A digit still waiting at the end has no partner, and its byte was never appended.
  EXPECT_LT(high, 0) << "an odd number of hex digits";
  return out;
}

// One table's bytes together with the steps that depend on its row class. The row type is hidden
// inside the function objects, so that goldens for different classes can share one vector. The two
// views do not own their text and need storage that lives on, which string literals provide.
struct Golden {
  std::string_view file;
  std::string_view hex;
  // Decodes the bytes into the table of the file's row class.
  std::function<void(DB_Manager&, const Bytes&)> decode;
  // Each record read alone walks exactly its own bytes: reads the count,
  // then the records, and says how many bytes are left.
  std::function<std::size_t(const Bytes&, bool& failed)> walk;
  // Looks at the tables after decode has filled them, so it must be given the same DB_Manager.
  std::function<void(DB_Manager&)> check;
};

// Builds the golden for one row class. The file name comes from the class itself, so a golden
// cannot be filed under another table's name. The hex stays text here and is decoded by the test.
template <typename Row>
Golden Table(std::string_view hex, std::function<void(DB_Manager&)> check) {
  Golden g;
  g.file = TableFileName<Row>;
  g.hex = hex;
  // Fills the table that db keeps for Row, so the check can find the records by ID afterwards.
  g.decode = [](DB_Manager& db, const Bytes& bytes) { DB_Manager::ConvertData(db.Table<Row>(), bytes); };
  // Reads the rows without a table, so layout errors show up apart from storing and lookup. A
  // column too few leaves bytes over; a column too many runs past the end and sets failed. Swapped
  // columns of equal size pass here and are caught by the value checks.
  g.walk = [](const Bytes& bytes, bool& failed) {
    BinaryBuffer in(bytes);
    const std::int32_t count = in.ReadInt();
    for (std::int32_t i = 0; i < count; ++i) {
      Row row;
      row.Read(in);
    }
    failed = in.Failed();
    return in.Remaining();
  };
  g.check = std::move(check);
  return g;
}

// clang-format off
const std::vector<Golden>& Goldens() {
  // Built on the first call and kept for the rest of the run, so both tests see the same goldens
  // and the views stay valid.
  static const std::vector<Golden> goldens = {
    Table<S_RoleData_DB>(
      "02 00 00 00 "  // 2 records
      // record 1
      "07 00 00 00 "  // ID 7
      "04 6D 69 6B 61 "  // RoleName "mika"
      "0F 6D 6F 75 74 68 3A 30 2E 35 3B 65 79 65 3A 32 "  // VoiceArgs "mouth:0.5;eye:2"
      "06 E7 BE 8E E9 A6 99 "  // RoleShowName "美香"
      // record 2
      "03 00 00 00 "  // ID 3
      "03 72 65 6E "  // RoleName "ren"
      "00 "  // VoiceArgs ""
      "03 52 65 6E ",  // RoleShowName "Ren"
      [](DB_Manager& db) {
        // The IDs are 7 and then 3, so a lookup by record position or one that needs rising IDs
        // would fail.
        EXPECT_EQ(db.RoleDataDB.Count(), 2);
        const S_RoleData_DB* mika = db.RoleDataDB.GetData(7);
        ASSERT_NE(mika, nullptr);
        EXPECT_EQ(mika->ID, 7u);
        EXPECT_EQ(mika->RoleName, "mika");
        EXPECT_EQ(mika->VoiceArgs, "mouth:0.5;eye:2");
        // Two characters of three UTF-8 bytes each: the length byte 06 counts bytes, not
        // characters.
        EXPECT_EQ(mika->RoleShowName, "\xE7\xBE\x8E\xE9\xA6\x99");
        const S_RoleData_DB* ren = db.RoleDataDB.GetData(3);
        ASSERT_NE(ren, nullptr);
        EXPECT_EQ(ren->RoleName, "ren");
        // An empty string is one zero length byte. The name after it would be misread if that byte
        // were skipped.
        EXPECT_EQ(ren->VoiceArgs, "");
        EXPECT_EQ(ren->RoleShowName, "Ren");
      }),
    Table<S_RoleState_DB>(
      "01 00 00 00 "  // 1 record
      "0C 00 00 00 "  // ID 12
      "07 00 00 00 "  // RoleID 7
      "0A 6D 69 6B 61 5F 73 6D 69 6C 65 "  // RoleStateName "mika_smile"
      "00 00 C0 3F "  // eye StartX 1.5
      "00 00 10 40 "  // eye StartY 2.25
      "00 00 20 42 "  // eye Width 40.0
      "00 00 48 41 "  // eye Height 12.5
      "00 00 40 C0 "  // eye PosX -3.0
      "00 00 40 3F "  // eye PosY 0.75
      "00 00 28 41 "  // mouth StartX 10.5
      "00 00 A2 41 "  // mouth StartY 20.25
      "00 00 F0 41 "  // mouth Width 30.0
      "00 00 00 41 "  // mouth Height 8.0
      "00 00 C0 BF "  // mouth PosX -1.5
      "00 00 80 40 "  // mouth PosY 4.0
      "06 62 6F 64 79 5F 61 "  // BodyName "body_a"
      "07 66 61 63 65 5F 61 5F "  // FaceNamePre "face_a_"
      "00 00 00 3E "  // Edge 0.125
      "00 00 F1 C2 "  // StatePosX -120.5
      "00 00 80 42 "  // StatePosY 64.0
      "0B 72 6F 6C 65 2F 62 6F 64 79 5F 61 "  // BodyPackageName "role/body_a"
      "0B 72 6F 6C 65 2F 66 61 63 65 5F 61 "  // FacePackageName "role/face_a"
      "0A 6D 69 6B 61 5F 67 72 6F 75 70 "  // RoleGroupName "mika_group"
      "00 00 20 40 ",  // MarginX 2.5
      [](DB_Manager& db) {
        // The twelve rectangle floats all differ, so a swap among them changes a checked value.
        // Eye comes first, then mouth, each in the order start, size, position.
        const S_RoleState_DB* r = db.RoleStateDB.GetData(12);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->ID, 12u);
        EXPECT_EQ(static_cast<int>(r->RoleID), 7);
        EXPECT_EQ(r->RoleStateName, "mika_smile");
        // 00 00 C0 3F is 3FC00000 read lowest byte first, which is 1.5. The values are sums of
        // powers of two, so the float holds them exactly.
        EXPECT_FLOAT_EQ(r->EyeArgs.StartX, 1.5f);
        EXPECT_FLOAT_EQ(r->EyeArgs.StartY, 2.25f);
        EXPECT_FLOAT_EQ(r->EyeArgs.Width, 40.0f);
        EXPECT_FLOAT_EQ(r->EyeArgs.Height, 12.5f);
        EXPECT_FLOAT_EQ(r->EyeArgs.PosX, -3.0f);
        EXPECT_FLOAT_EQ(r->EyeArgs.PosY, 0.75f);
        EXPECT_FLOAT_EQ(r->MouthArgs.StartX, 10.5f);
        EXPECT_FLOAT_EQ(r->MouthArgs.StartY, 20.25f);
        EXPECT_FLOAT_EQ(r->MouthArgs.Width, 30.0f);
        EXPECT_FLOAT_EQ(r->MouthArgs.Height, 8.0f);
        EXPECT_FLOAT_EQ(r->MouthArgs.PosX, -1.5f);
        EXPECT_FLOAT_EQ(r->MouthArgs.PosY, 4.0f);
        EXPECT_EQ(r->BodyName, "body_a");
        EXPECT_EQ(r->FaceNamePre, "face_a_");
        // The file holds one Edge, and the reader gives it to both the eye and the mouth.
        EXPECT_FLOAT_EQ(r->EyeArgs.Edge, 0.125f);
        EXPECT_FLOAT_EQ(r->MouthArgs.Edge, 0.125f);
        EXPECT_FLOAT_EQ(r->StatePosX, -120.5f);
        EXPECT_FLOAT_EQ(r->StatePosY, 64.0f);
        EXPECT_EQ(r->BodyPackageName, "role/body_a");
        EXPECT_EQ(r->FacePackageName, "role/face_a");
        EXPECT_EQ(r->RoleGroupName, "mika_group");
        // MarginX is shared in the same way, but it comes last in the record, behind the names,
        // and not beside Edge.
        EXPECT_FLOAT_EQ(r->EyeArgs.MarginX, 2.5f);
        EXPECT_FLOAT_EQ(r->MouthArgs.MarginX, 2.5f);
      }),
    Table<S_EffectResource_DB>(
      "02 00 00 00 "  // 2 records
      // record 1
      "04 00 00 00 "  // ID 4
      "1F 00 00 00 "  // EffectID 31
      "07 66 78 5F 73 6E 6F 77 "  // EffectFlag "fx_snow"
      "08 73 6E 6F 77 66 61 6C 6C "  // EffectFileName "snowfall"
      "02 00 00 00 "  // EffectType 2
      "96 00 00 00 "  // EffectPosX 150
      "E7 FF FF FF "  // EffectPosY -25
      "00 00 00 00 "  // EffectScale 0
      "0B 65 66 66 65 63 74 2F 73 6E 6F 77 "  // EffectABName "effect/snow"
      "04 53 6E 6F 77 "  // EffectScriptName "Snow"
      "02 00 00 00 "  // isLoop 2
      // record 2
      "05 00 00 00 "  // ID 5
      "FF FF FF FF "  // EffectID -1
      "07 66 78 5F 72 61 69 6E "  // EffectFlag "fx_rain"
      "08 72 61 69 6E 66 61 6C 6C "  // EffectFileName "rainfall"
      "00 00 00 00 "  // EffectType 0
      "00 00 00 00 "  // EffectPosX 0
      "07 00 00 00 "  // EffectPosY 7
      "32 00 00 00 "  // EffectScale 50
      "0B 65 66 66 65 63 74 2F 72 61 69 6E "  // EffectABName "effect/rain"
      "04 52 61 69 6E "  // EffectScriptName "Rain"
      "00 00 00 00 ",  // isLoop 0
      [](DB_Manager& db) {
        const S_EffectResource_DB* snow = db.EffectResourceDB.GetData(4);
        ASSERT_NE(snow, nullptr);
        EXPECT_EQ(snow->ID, 4u);
        // EffectID is a column of its own beside ID, and 31 against 4 shows which of them was
        // read.
        EXPECT_EQ(snow->EffectID, 31);
        EXPECT_EQ(snow->EffectFlag, "fx_snow");
        EXPECT_EQ(snow->EffectFileName, "snowfall");
        EXPECT_EQ(snow->EffectType, 2);
        // Positions and scale are stored as hundredths in integers: 150 becomes 1.5 and -25
        // becomes -0.25.
        EXPECT_FLOAT_EQ(snow->EffectPosX, 1.5f);
        EXPECT_FLOAT_EQ(snow->EffectPosY, -0.25f);
        EXPECT_FLOAT_EQ(snow->EffectScale, 1.0f) << "a scale of 0 is taken as 1";
        EXPECT_EQ(snow->EffectABName, "effect/snow");
        EXPECT_EQ(snow->EffectScriptName, "Snow");
        // The stored 2 reads as true, so the flag is tested against zero and not compared with 1.
        EXPECT_TRUE(snow->isLoop);
        const S_EffectResource_DB* rain = db.EffectResourceDB.GetData(5);
        ASSERT_NE(rain, nullptr);
        // FF FF FF FF is read as signed; an unsigned column would give 4294967295.
        EXPECT_EQ(rain->EffectID, -1);
        EXPECT_EQ(rain->EffectFlag, "fx_rain");
        EXPECT_EQ(rain->EffectFileName, "rainfall");
        EXPECT_EQ(rain->EffectType, 0);
        EXPECT_FLOAT_EQ(rain->EffectPosX, 0.0f) << "only the scale turns 0 into 1";
        // 7 hundredths keep their fraction, which an integer division by 100 would turn into 0.
        EXPECT_FLOAT_EQ(rain->EffectPosY, 0.07f);
        EXPECT_FLOAT_EQ(rain->EffectScale, 0.5f);
        EXPECT_EQ(rain->EffectABName, "effect/rain");
        EXPECT_EQ(rain->EffectScriptName, "Rain");
        EXPECT_FALSE(rain->isLoop);
      }),
    Table<S_RoleEmotion_DB>(
      "01 00 00 00 "  // 1 record
      "09 00 00 00 "  // Id 9
      "05 73 6D 69 6C 65 "  // EmotionName "smile"
      "0C 00 00 00 "  // StateID 12
      "0D 6D 69 6B 61 5F 73 6D 69 6C 65 5F 30 31 ",  // EmotionFileName "mika_smile_01"
      [](DB_Manager& db) {
        // StateID 12 lies between the two strings, so a wrong length for the first name would
        // upset it and the file name as well.
        const S_RoleEmotion_DB* r = db.RoleEmotionDB.GetData(9);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Id, 9u);
        EXPECT_EQ(r->EmotionName, "smile");
        EXPECT_EQ(r->StateID, 12);
        EXPECT_EQ(r->EmotionFileName, "mika_smile_01");
      }),
    Table<S_ImageResource_DB>(
      "01 00 00 00 "  // 1 record
      "05 00 00 00 "  // Id 5
      "07 62 67 5F 72 6F 6F 6D "  // ScriptName "bg_room"
      "04 52 6F 6F 6D "  // Name "Room"
      "0D 69 6D 61 67 65 2F 62 67 2F 72 6F 6F 6D "  // Path "image/bg/room"
      "0F 00 00 00 "  // PosX 15
      "FB FF FF FF "  // PosY -5
      "84 03 00 00 "  // Rotate 900
      "0A 00 00 00 "  // ScaleX 10
      "19 00 00 00 "  // ScaleY 25
      "01 00 00 00 "  // ImageType 1
      "07 62 67 2F 72 6F 6F 6D "  // ImageABName "bg/room"
      "00 32 00 00 "  // RealSizeWidth 12800
      "25 1C 00 00 ",  // RealSizeHeght 7205
      [](DB_Manager& db) {
        const S_ImageResource_DB* r = db.ImageResourceDB.GetData(5);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Id, 5u);
        EXPECT_EQ(r->ScriptName, "bg_room");
        EXPECT_EQ(r->Name, "Room");
        EXPECT_EQ(r->Path, "image/bg/room");
        // This table stores tenths, not the hundredths of the effect table: 15 becomes 1.5, -5
        // becomes -0.5 and a rotation of 900 becomes 90.
        EXPECT_FLOAT_EQ(r->PosX, 1.5f);
        EXPECT_FLOAT_EQ(r->PosY, -0.5f);
        EXPECT_FLOAT_EQ(r->Rotate, 90.0f);
        // 10 is the stored form of a scale of 1.0, and 25 gives 2.5.
        EXPECT_FLOAT_EQ(r->ScaleX, 1.0f);
        EXPECT_FLOAT_EQ(r->ScaleY, 2.5f);
        EXPECT_EQ(r->ImageType, ENUM_IMAGE_TYPE::BG);
        EXPECT_EQ(r->ImageABName, "bg/room");
        EXPECT_FLOAT_EQ(r->RealSizeWidth, 1280.0f);
        // The real size uses tenths too. 25 1C is 1C25, or 7205, and its last digit must survive
        // as 720.5.
        EXPECT_FLOAT_EQ(r->RealSizeHeght, 720.5f);
      }),
    Table<S_SoundResource_DB>(
      "01 00 00 00 "  // 1 record
      "01 00 00 00 "  // id 1
      "09 62 67 6D 5F 74 69 74 6C 65 "  // ScriptName "bgm_title"
      "0B 74 69 74 6C 65 5F 74 68 65 6D 65 "  // FileName "title_theme"
      "03 62 67 6D "  // ACBName "bgm"
      "02 00 00 00 ",  // SoundType 2
      [](DB_Manager& db) {
        // Three strings stand side by side, so each has its own text to make a swap visible.
        const S_SoundResource_DB* r = db.SoundResourceDB.GetData(1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 1u);
        EXPECT_EQ(r->ScriptName, "bgm_title");
        EXPECT_EQ(r->FileName, "title_theme");
        EXPECT_EQ(r->ACBName, "bgm");
        EXPECT_EQ(r->SoundType, ENUM_SOUNDTYPE::loopeffect);
      }),
    Table<S_VoiceResource_DB>(
      "01 00 00 00 "  // 1 record
      "2D 01 00 00 "  // id 301
      "0A 76 5F 6D 69 6B 61 5F 30 30 31 "  // ScriptName "v_mika_001"
      "08 6D 69 6B 61 5F 30 30 31 "  // FileName "mika_001"
      "0A 76 6F 69 63 65 5F 6D 69 6B 61 "  // AcbName "voice_mika"
      "07 00 00 00 ",  // RoleID 7
      [](DB_Manager& db) {
        // 301 is 012D, stored as 2D 01, so an ID read in the wrong byte order or cut to one byte
        // would not be found.
        const S_VoiceResource_DB* r = db.VoiceResourceDB.GetData(301);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 301u);
        EXPECT_EQ(r->ScriptName, "v_mika_001");
        EXPECT_EQ(r->FileName, "mika_001");
        EXPECT_EQ(r->AcbName, "voice_mika");
        EXPECT_EQ(r->RoleID, 7u);
      }),
    Table<S_SelectRole_DB>(
      "01 00 00 00 "  // 1 record
      "02 00 00 00 "  // id 2
      "0B 73 65 6C 65 63 74 5F 6D 69 6B 61 "  // RolePicName "select_mika"
      "07 00 00 00 ",  // roleid 7
      [](DB_Manager& db) {
        const S_SelectRole_DB* r = db.SelectRoleDB.GetData(2);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 2u);
        EXPECT_EQ(r->RolePicName, "select_mika");
        EXPECT_EQ(r->roleid, 7u);
      }),
    Table<S_DictionaryResource_DB>(
      "01 00 00 00 "  // 1 record
      "0E 00 00 00 "  // id 14
      "03 00 00 00 "  // ListNum 3
      "07 4C 61 6E 74 65 72 6E "  // Name "Lantern"
      "0B 64 69 63 5F 6C 61 6E 74 65 72 6E "  // PicName "dic_lantern"
      "80 01 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 "  // Content: 128 times "x" (two length bytes)
      "78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 "
      "78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 "
      "78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 "
      "78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 78 "
      "78 78 78 78 78 78 78 78 78 78 "
      "F4 FF FF FF "  // ScriptName -12
      "0D 4C 61 6E 74 65 72 6E 20 4E 69 67 68 74 ",  // Title "Lantern Night"
      [](DB_Manager& db) {
        const S_DictionaryResource_DB* r = db.DictionaryResourceDB.GetData(14);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 14u);
        EXPECT_EQ(r->ListNum, 3u);
        EXPECT_EQ(r->Name, "Lantern");
        EXPECT_EQ(r->PicName, "dic_lantern");
        // The prefix 80 01 holds 0 in its low group and 1 in the next, which makes 128. Taken as
        // one byte it would give another length, and each later column would be read from the
        // wrong place.
        EXPECT_EQ(r->Content, std::string(128, 'x')) << "a two-byte length";
        // Despite its name the column is a 32-bit integer in the file; the reader turns F4 FF FF
        // FF into the decimal text -12, sign included.
        EXPECT_EQ(r->ScriptName, "-12");
        EXPECT_EQ(r->Title, "Lantern Night");
      }),
    Table<S_DictionaryType_DB>(
      "01 00 00 00 "  // 1 record
      "01 00 00 00 "  // id 1
      "06 50 65 6F 70 6C 65 ",  // TypeName "People"
      [](DB_Manager& db) {
        const S_DictionaryType_DB* r = db.DictionaryTypeDB.GetData(1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 1u);
        EXPECT_EQ(r->TypeName, "People");
      }),
    Table<S_AppreciateMusic_DB>(
      "01 00 00 00 "  // 1 record
      "01 00 00 00 "  // id 1
      "0B 54 69 74 6C 65 20 54 68 65 6D 65 "  // MusicName "Title Theme"
      "0C 69 63 6F 6E 5F 6D 75 73 69 63 5F 31 "  // MusicIcon "icon_music_1"
      "11 00 00 00 ",  // MusicResourcesName 17
      [](DB_Manager& db) {
        const S_AppreciateMusic_DB* r = db.AppreciateMusicDB.GetData(1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 1u);
        EXPECT_EQ(r->MusicName, "Title Theme");
        EXPECT_EQ(r->MusicIcon, "icon_music_1");
        // A number in spite of its name: the four bytes 11 00 00 00 are 17.
        EXPECT_EQ(r->MusicResourcesName, 17u);
      }),
    Table<S_AppreciateMovie_DB>(
      "01 00 00 00 "  // 1 record
      "0D 00 00 00 "  // id 13
      "08 6D 6F 76 69 65 5F 6F 6E "  // PicOnName "movie_on"
      "09 6D 6F 76 69 65 5F 6F 66 66 "  // PicOffName "movie_off"
      "15 00 00 00 ",  // MovieID 21
      [](DB_Manager& db) {
        const S_AppreciateMovie_DB* r = db.AppreciateMovieDB.GetData(13);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 13u);
        EXPECT_EQ(r->PicOnName, "movie_on");
        EXPECT_EQ(r->PicOffName, "movie_off");
        // 21 and the record's own id 13 differ, so a mix-up of the two shows.
        EXPECT_EQ(r->MovieID, 21u);
      }),
    Table<S_AppreciateCGType_DB>(
      "01 00 00 00 "  // 1 record
      "02 00 00 00 "  // id 2
      "07 00 00 00 "  // RoleID 7
      "03 00 00 00 "  // CGCount 3
      "0B 63 67 74 79 70 65 5F 6D 69 6B 61 "  // CGTypePicName "cgtype_mika"
      "0C 47 61 6C 6C 65 72 79 5F 4D 69 6B 61 ",  // CGJumpScriptName "Gallery_Mika"
      [](DB_Manager& db) {
        const S_AppreciateCGType_DB* r = db.AppreciateCGTypeDB.GetData(2);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 2u);
        // Two integers in a row, 7 and 3, come before the strings; a swap would change both
        // values.
        EXPECT_EQ(r->RoleID, 7u);
        EXPECT_EQ(r->CGCount, 3);
        EXPECT_EQ(r->CGTypePicName, "cgtype_mika");
        EXPECT_EQ(r->CGJumpScriptName, "Gallery_Mika");
      }),
    Table<S_AppreciateCG_DB>(
      "03 00 00 00 "  // 3 records
      // record 1
      "06 00 00 00 "  // id 6
      "01 00 00 00 "  // Index 1
      "09 63 67 5F 69 63 6F 6E 5F 36 "  // IconName "cg_icon_6"
      "03 00 00 00 "  // CGNumber 3
      "65 00 00 00 "  // CGIDList[0] 101
      "66 00 00 00 "  // CGIDList[1] 102
      "67 00 00 00 "  // CGIDList[2] 103
      "02 00 00 00 "  // CGTypeID 2
      "07 53 68 6F 77 43 47 36 "  // CGJumpFuncName "ShowCG6"
      // record 2
      "08 00 00 00 "  // id 8
      "02 00 00 00 "  // Index 2
      "09 63 67 5F 69 63 6F 6E 5F 38 "  // IconName "cg_icon_8"
      "00 00 00 00 "  // CGNumber 0
      "04 00 00 00 "  // CGTypeID 4
      "00 "  // CGJumpFuncName ""
      // record 3
      "09 00 00 00 "  // id 9
      "03 00 00 00 "  // Index 3
      "09 63 67 5F 69 63 6F 6E 5F 39 "  // IconName "cg_icon_9"
      "FF FF FF FF "  // CGNumber -1
      "05 00 00 00 "  // CGTypeID 5
      "07 53 68 6F 77 43 47 39 ",  // CGJumpFuncName "ShowCG9"
      [](DB_Manager& db) {
        // These records differ in length because CGNumber says how many IDs follow it. Three in
        // one file also prove that reading one leaves the buffer exactly at the start of the next.
        EXPECT_EQ(db.AppreciateCGDB.Count(), 3);
        const S_AppreciateCG_DB* three = db.AppreciateCGDB.GetData(6);
        ASSERT_NE(three, nullptr);
        EXPECT_EQ(three->id, 6u);
        EXPECT_EQ(three->Index, 1);
        EXPECT_EQ(three->IconName, "cg_icon_6");
        EXPECT_EQ(three->CGNumber, 3);
        // CGNumber 3 is followed by 65, 66 and 67, which are 101 to 103; the integer after them,
        // 2, must go to CGTypeID and not into the list.
        EXPECT_EQ(three->CGIDList, (Ids{101, 102, 103}));
        EXPECT_EQ(three->CGTypeID, 2u);
        EXPECT_EQ(three->CGJumpFuncName, "ShowCG6");
        const S_AppreciateCG_DB* none = db.AppreciateCGDB.GetData(8);
        ASSERT_NE(none, nullptr);
        EXPECT_EQ(none->Index, 2);
        EXPECT_EQ(none->IconName, "cg_icon_8");
        EXPECT_EQ(none->CGNumber, 0);
        // With a count of 0 no list bytes exist at all, so the very next integer, 4, is CGTypeID.
        EXPECT_TRUE(none->CGIDList.empty());
        EXPECT_EQ(none->CGTypeID, 4u);
        EXPECT_EQ(none->CGJumpFuncName, "");
        const S_AppreciateCG_DB* negative = db.AppreciateCGDB.GetData(9);
        ASSERT_NE(negative, nullptr);
        // A negative count is kept as it was read but takes no IDs from the file. Treated as
        // unsigned it would ask for over four billion of them.
        EXPECT_EQ(negative->CGNumber, -1);
        EXPECT_TRUE(negative->CGIDList.empty());
        EXPECT_EQ(negative->CGTypeID, 5u);
        EXPECT_EQ(negative->CGJumpFuncName, "ShowCG9");
      }),
    Table<S_SettingDefault_DB>(
      "01 00 00 00 "  // 1 record
      "03 00 00 00 "  // id 3
      "01 00 00 00 "  // FirstName 1
      "03 31 5F 34 "  // SecName "1_4"
      "69 00 00 00 "  // DefaultValue 105
      "F1 FF FF FF "  // MinValue -15
      "07 00 00 00 "  // MaxValue 7
      "02 00 00 00 ",  // SettingDataType 2
      [](DB_Manager& db) {
        const S_SettingDefault_DB* r = db.SettingDefaultDB.GetData(3);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 3u);
        EXPECT_EQ(r->FirstName, 1);
        // SecName is text, although FirstName before it is an integer.
        EXPECT_EQ(r->SecName, "1_4");
        // The default and both limits are stored in tenths and divided as integers, dropping the
        // rest: 105 gives 10, -15 gives -1 where rounding down would give -2, and 7 gives 0.
        EXPECT_EQ(r->DefaultValue, 10);
        EXPECT_EQ(r->MinValue, -1) << "whole tenths, toward zero";
        EXPECT_EQ(r->MaxValue, 0);
        EXPECT_EQ(r->SettingDataType, 2);
      }),
    Table<S_MovieResource_DB>(
      "01 00 00 00 "  // 1 record
      "0D 00 00 00 "  // id 13
      "02 6F 70 "  // MovieName "op"
      "0A 75 73 6D 2F 6F 70 2E 75 73 6D ",  // MoviePath "usm/op.usm"
      [](DB_Manager& db) {
        const S_MovieResource_DB* r = db.MovieResourceDB.GetData(13);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 13u);
        // The length byte 02 covers just op, and the path follows directly with its own length.
        EXPECT_EQ(r->MovieName, "op");
        EXPECT_EQ(r->MoviePath, "usm/op.usm");
      }),
    Table<S_CutInResource_DB>(
      "01 00 00 00 "  // 1 record
      "01 00 00 00 "  // id 1
      "0A 63 75 74 69 6E 5F 6D 69 6B 61 "  // ScriptName "cutin_mika"
      "0B 69 6D 61 67 65 2F 63 75 74 69 6E "  // Path "image/cutin"
      "08 6D 69 6B 61 5F 63 75 74 "  // CutInName "mika_cut"
      "0A 63 75 74 69 6E 2F 6D 69 6B 61 "  // ABName "cutin/mika"
      "0D 63 75 74 69 6E 5F 67 72 6F 75 70 5F 61 ",  // CutInGroupName "cutin_group_a"
      [](DB_Manager& db) {
        const S_CutInResource_DB* r = db.CutInResourceDB.GetData(1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 1u);
        // Five strings in a row have no integers between them to show a slip, so each text is
        // different.
        EXPECT_EQ(r->ScriptName, "cutin_mika");
        EXPECT_EQ(r->Path, "image/cutin");
        EXPECT_EQ(r->CutInName, "mika_cut");
        EXPECT_EQ(r->ABName, "cutin/mika");
        EXPECT_EQ(r->CutInGroupName, "cutin_group_a");
      }),
    Table<S_CommonText_DB>(
      "01 00 00 00 "  // 1 record
      "E9 03 00 00 "  // Id 1001
      "12 4C 6F 67 20 69 6E 20 66 61 69 6C 65 64 3A 20 7B 30 7D ",  // Text "Log in failed: {0}"
      [](DB_Manager& db) {
        const S_CommonText_DB* r = db.CommonTextDB.GetData(1001);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Id, 1001u);
        // The placeholder comes through unchanged, since reading the table fills in no arguments.
        EXPECT_EQ(r->Text, "Log in failed: {0}");
      }),
    Table<S_DictionaryHighLightText_DB>(
      "01 00 00 00 "  // 1 record
      "05 00 00 00 "  // id 5
      "08 23 6C 61 6E 74 65 72 6E "  // ScriptHighLightKey "#lantern"
      "07 4C 61 6E 74 65 72 6E "  // HighLightText "Lantern"
      "0E 00 00 00 ",  // DicDataId 14
      [](DB_Manager& db) {
        // The member's name is shorter than the row class's, so the link between them is made by
        // Table and not by spelling.
        const S_DictionaryHighLightText_DB* r = db.DicHighLightTextDB.GetData(5);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 5u);
        // The leading # belongs to the key and is kept.
        EXPECT_EQ(r->ScriptHighLightKey, "#lantern");
        EXPECT_EQ(r->HighLightText, "Lantern");
        EXPECT_EQ(r->DicDataId, 14u);
      }),
    Table<S_FeelingSelk_DB>(
      "01 00 00 00 "  // 1 record
      "01 00 00 00 "  // id 1
      "07 00 00 00 "  // RoleID 7
      "0A 00 00 00 "  // MinFeelingValue 10
      "31 00 00 00 "  // MaxFeelingValue 49
      "08 66 6C 6F 77 65 72 5F 31 "  // FlowerIconName "flower_1"
      "06 74 72 65 65 5F 31 ",  // TreeIconName "tree_1"
      [](DB_Manager& db) {
        const S_FeelingSelk_DB* r = db.FeelingSelkDB.GetData(1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 1u);
        EXPECT_EQ(r->RoleID, 7u);
        // Here the minimum comes before the maximum, the opposite of the chapter detail table.
        EXPECT_EQ(r->MinFeelingValue, 10);
        EXPECT_EQ(r->MaxFeelingValue, 49);
        EXPECT_EQ(r->FlowerIconName, "flower_1");
        EXPECT_EQ(r->TreeIconName, "tree_1");
      }),
    Table<S_FeelingSelkRole_DB>(
      "01 00 00 00 "  // 1 record
      "01 00 00 00 "  // id 1
      "07 00 00 00 "  // RoleID 7
      "0E 72 6F 6C 65 5F 69 63 6F 6E 5F 6D 69 6B 61 "  // RoleIconName "role_icon_mika"
      "09 6E 61 6D 65 5F 6D 69 6B 61 "  // RoleNameImg "name_mika"
      "D8 FF FF FF "  // RoleIconPosX -40
      "19 00 00 00 "  // RoleIconPosY 25
      "80 00 00 00 "  // RoleIconWidth 128
      "00 01 00 00 "  // RoleIconHeight 256
      "0C 6D 69 6B 61 5F 66 65 65 6C 69 6E 67 ",  // FlagName "mika_feeling"
      [](DB_Manager& db) {
        const S_FeelingSelkRole_DB* r = db.FeelingSelkRoleDB.GetData(1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 1u);
        EXPECT_EQ(r->RoleID, 7u);
        EXPECT_EQ(r->RoleIconName, "role_icon_mika");
        EXPECT_EQ(r->RoleNameImg, "name_mika");
        // These positions are whole numbers without scaling, so D8 FF FF FF stays -40, unlike the
        // effect and image tables.
        EXPECT_EQ(r->RoleIconPosX, -40);
        EXPECT_EQ(r->RoleIconPosY, 25);
        EXPECT_EQ(r->RoleIconWidth, 128);
        // 256 sets just the second byte, 00 01 00 00, which a byte-wide read would take as 0.
        EXPECT_EQ(r->RoleIconHeight, 256);
        EXPECT_EQ(r->FlagName, "mika_feeling");
      }),
    Table<S_MarchingSelkChapter_DB>(
      "01 00 00 00 "  // 1 record
      "01 00 00 00 "  // id 1
      "06 53 70 72 69 6E 67 "  // YearName "Spring"
      "09 43 68 61 70 74 65 72 20 31 "  // ChapterName "Chapter 1"
      "01 00 00 00 "  // DataType 1
      "0B 00 00 00 "  // DetailID 11
      "E2 FF FF FF "  // TitlePosY -30
      "0D 63 68 61 70 74 65 72 31 5F 6F 70 65 6E ",  // FlagName "chapter1_open"
      [](DB_Manager& db) {
        const S_MarchingSelkChapter_DB* r = db.MarchingSelkChapterDB.GetData(1);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 1u);
        EXPECT_EQ(r->YearName, "Spring");
        EXPECT_EQ(r->ChapterName, "Chapter 1");
        EXPECT_EQ(r->DataType, 1);
        EXPECT_EQ(r->DetailID, 11u);
        // Stored as E2 FF FF FF and signed, it gives -30 with no scaling.
        EXPECT_EQ(r->TitlePosY, -30);
        EXPECT_EQ(r->FlagName, "chapter1_open");
      }),
    Table<S_MarchingSelkChapterDetail_DB>(
      "01 00 00 00 "  // 1 record
      "0B 00 00 00 "  // id 11
      "01 49 "  // ChapterShowName "I"
      "0B 54 68 65 20 4C 61 6E 74 65 72 6E "  // ChapterTitleName "The Lantern"
      "08 63 68 31 5F 69 63 6F 6E "  // ChapterTitleIconName "ch1_icon"
      "0D 63 68 61 70 74 65 72 2F 69 63 6F 6E 73 "  // ChapterTitleIconPath "chapter/icons"
      "50 00 00 00 "  // MaxFeelingValue 80
      "14 00 00 00 "  // MinFeelingValue 20
      "09 43 68 61 70 74 65 72 30 31 "  // JumpScriptName "Chapter01"
      "05 53 74 61 72 74 "  // JumpFunctionName "Start"
      "10 54 68 65 20 66 69 72 73 74 20 6E 69 67 68 74 2E "  // Content "The first night."
      "07 00 00 00 "  // RoleID 7
      "40 00 00 00 ",  // TitlePosX 64
      [](DB_Manager& db) {
        const S_MarchingSelkChapterDetail_DB* r = db.MarchingSelkChapterDetailDB.GetData(11);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->id, 11u);
        EXPECT_EQ(r->ChapterShowName, "I");
        EXPECT_EQ(r->ChapterTitleName, "The Lantern");
        EXPECT_EQ(r->ChapterTitleIconName, "ch1_icon");
        EXPECT_EQ(r->ChapterTitleIconPath, "chapter/icons");
        EXPECT_EQ(r->MaxFeelingValue, 80) << "the maximum comes first in the file";
        EXPECT_EQ(r->MinFeelingValue, 20);
        EXPECT_EQ(r->JumpScriptName, "Chapter01");
        EXPECT_EQ(r->JumpFunctionName, "Start");
        EXPECT_EQ(r->Content, "The first night.");
        // RoleID and TitlePosX stand at the end, behind the longest text of the record, so they
        // also show that the seven strings before them were walked correctly.
        EXPECT_EQ(r->RoleID, 7u);
        EXPECT_EQ(r->TitlePosX, 64);
      }),
    Table<S_SaveInfo_DB>(
      "01 00 00 00 "  // 1 record
      "02 00 00 00 "  // Id 2
      "01 00 00 00 "  // ChapterID 1
      "08 50 72 6F 6C 6F 67 75 65 "  // ChapterName "Prologue"
      "0B 73 61 76 65 5F 69 63 6F 6E 5F 31 ",  // ChapterIconID "save_icon_1"
      [](DB_Manager& db) {
        const S_SaveInfo_DB* r = db.SaveInfoDB.GetData(2);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->Id, 2u);
        EXPECT_EQ(r->ChapterID, 1);
        EXPECT_EQ(r->ChapterName, "Prologue");
        EXPECT_EQ(r->ChapterIconID, "save_icon_1");
      }),
  };
  return goldens;
}
// clang-format on

TEST(GoldenTablesTest, EveryLoadedTableHasOneGoldenRecord) {
  // A multiset keeps repeats, so a table with two goldens gives a count of 2; a plain set would
  // hide it.
  std::multiset<std::string_view> files;
  for (const Golden& g : Goldens()) files.insert(g.file);
  for (std::string_view file : kTableFiles) EXPECT_EQ(files.count(file), 1u) << file;
  // The loop finds missing and doubled tables. The equal totals also rule out a golden whose file
  // is not in the list.
  EXPECT_EQ(files.size(), kTableFiles.size());
}

// Walks the bytes first and then decodes them into a table, so a failure tells whether the layout
// or the stored values are wrong. The loop goes on after a failed value check, with the trace
// naming the file.
TEST(GoldenTablesTest, HandWrittenBytesDecodeToTheirKnownValues) {
  for (const Golden& g : Goldens()) {
    SCOPED_TRACE(std::string(g.file));
    const Bytes bytes = FromHex(g.hex);
    // An empty result means that the hex itself was bad, and reading on would hide that behind
    // other failures.
    ASSERT_FALSE(bytes.empty());

    bool failed = false;
    EXPECT_EQ(g.walk(bytes, failed), 0u) << "the records should use up exactly their bytes";
    EXPECT_FALSE(failed);

    // The capture has to be in place before decode, whose errors it is to collect.
    ErrorCapture errors;
    // A new manager for each golden starts with nothing decoded by the one before.
    DB_Manager db;
    g.decode(db, bytes);
    // front() would be invalid on an empty list, but the message after the macro is evaluated just
    // when the expectation fails, and then there is at least one error.
    EXPECT_TRUE(errors.errors.empty()) << errors.errors.front();
    // A failed ASSERT inside the check returns from that function alone, so a missing record is
    // not dereferenced and the loop still reaches the next golden.
    g.check(db);
  }
}

}  // namespace
}  // namespace avg
