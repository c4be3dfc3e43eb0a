/*
 * Checks how texts are sealed and opened, from the Base64 layer through KCrypt and its key file up
 * to KPrefs, which keeps sealed texts in the player preferences. A text opens only with the
 * install's key, the bound bytes and the context it was sealed with; otherwise Decrypt gives no
 * value. The key path and the store are static, so the fixture points both at a fresh folder and
 * lets them go afterwards. Setting the path again also drops the cached key, which is how tests
 * play another install or a later run.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>

#include "TempFolder.h"
#include "engine/platform/Crypt.h"
#include "engine/platform/File.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/core/prefs/KCrypt.h"
#include "src/core/prefs/KPrefs.h"

namespace avg {
namespace {

class CryptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only names the file. The key itself is made when a crypt first needs it.
    KCrypt::SetKeyFilePath(folder.File("preference.key"));
    engine::PlayerPrefs::Open(folder.File("prefs.json"));
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    KCrypt::SetKeyFilePath({});
  }
  avgtest::TempFolder folder;
};

TEST_F(CryptTest, TextsRoundTrip) {
  const KCrypt crypt;
  // Covers an empty text, multi-byte UTF-8, control characters and 43 bytes, which is two full
  // blocks of sixteen and part of a third.
  for (const char* text : {"", "Open:2|Open-3:1|", "名前は綾", "a\nb\t\x01", "longer text than one block of sixteen bytes"}) {
    std::optional<std::string> sealed = crypt.Encrypt(text);
    ASSERT_TRUE(sealed.has_value()) << text;
    EXPECT_NE(*sealed, text);
    EXPECT_EQ(crypt.Decrypt(*sealed), text);
  }
  // A fresh nonce each time: the same text seals differently.
  EXPECT_NE(crypt.Encrypt("same"), crypt.Encrypt("same"));
}

// Each case spoils one thing about a good text, and each must give no value rather than a wrong
// text.
TEST_F(CryptTest, ChangedWrongOrForeignTextsAreRefused) {
  const KCrypt crypt(std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8});
  const std::string sealed = *crypt.Encrypt("secret", "slot");
  std::string flipped = sealed;
  // Changes a middle character to another Base64 letter, so the text still decodes and the refusal
  // comes from the changed data. The last characters may be padding or carry spare bits, which
  // would test the decoder instead.
  flipped[sealed.size() / 2] = flipped[sealed.size() / 2] == 'A' ? 'B' : 'A';
  struct Case {
    const char* name;
    std::string text;
    std::string context;
  };
  const Case cases[] = {
      {"a changed character", flipped, "slot"},
      {"another context", sealed, "other"},
      {"plain text", "secret", "slot"},
      {"not Base64", "@@@@", "slot"},
      {"cut short", sealed.substr(0, 16), "slot"},
      {"empty", "", "slot"},
  };
  for (const Case& c : cases) EXPECT_FALSE(crypt.Decrypt(c.text, c.context).has_value()) << c.name;
  // Another user of the crypt (other bound bytes) cannot open it either.
  EXPECT_FALSE(KCrypt(std::vector<std::uint8_t>{8, 7, 6, 5, 4, 3, 2, 1}).Decrypt(sealed, "slot").has_value());
  // The untouched text still opens at the end, so the refusals above come from what was changed
  // and not from a text that never opens.
  EXPECT_EQ(crypt.Decrypt(sealed, "slot"), "secret");
}

TEST_F(CryptTest, AnotherInstallsKeyIsRefused) {
  const std::string sealed = *KCrypt().Encrypt("mine");
  // No key file exists at the new path, so the next crypt makes a different key. The bound bytes
  // and the context are the same on both sides, which leaves the key as the only difference.
  KCrypt::SetKeyFilePath(folder.File("other.key"));
  EXPECT_FALSE(KCrypt().Decrypt(sealed).has_value());
}

TEST_F(CryptTest, TheKeyIsMadeOnceAndKeptPrivate) {
  const std::string path = folder.File("preference.key");
  EXPECT_FALSE(engine::File::Exists(path));
  const std::string sealed = *KCrypt().Encrypt("x");
  ASSERT_TRUE(engine::File::Exists(path));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  // The mask leaves the permission bits without the file type. 0600 lets only the owner read and
  // write the key.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  const std::string first = *engine::File::ReadText(path);
  KCrypt::SetKeyFilePath(path);  // forget the cached key: read it again from the file
  EXPECT_EQ(KCrypt().Decrypt(sealed), "x");
  // The same content after a second load shows that an existing key is read and not replaced,
  // which would lock out every text sealed before.
  EXPECT_EQ(*engine::File::ReadText(path), first);
}

// A key file that cannot be read is moved aside under .corrupt and a new key takes its place.
// Texts sealed with the old key are lost, but sealing goes on working.
TEST_F(CryptTest, ADamagedKeyFileIsKeptAsideAndOldTextsFail) {
  const std::string path = folder.File("preference.key");
  const std::string sealed = *KCrypt().Encrypt("x");
  ASSERT_TRUE(engine::File::WriteText(path, "not a key\n"));
  // Without this the cached key would still be in use and the damaged file would not be looked at.
  KCrypt::SetKeyFilePath(path);
  EXPECT_FALSE(KCrypt().Decrypt(sealed).has_value());
  EXPECT_EQ(*engine::File::ReadText(path + ".corrupt"), "not a key\n");
  EXPECT_TRUE(KCrypt().Encrypt("y").has_value());
}

TEST_F(CryptTest, NoKeyMeansNothingIsSealed) {
  // The key's folder is a file: no key can be made, and nothing falls back to plain text.
  ASSERT_TRUE(engine::File::WriteText(folder.File("blocker"), "file"));
  KCrypt::SetKeyFilePath(folder.File("blocker/preference.key"));
  EXPECT_FALSE(KCrypt().Encrypt("text").has_value());
  KPrefs prefs(42);
  // SetKey must report the failure and leave the store untouched, so a caller can tell that the
  // text was not kept.
  EXPECT_FALSE(prefs.SetKey("k", "text", true));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("k"));
}

TEST_F(CryptTest, Base64IsStrict) {
  struct Case {
    const char* text;
    bool valid;
  };
  // The length must be a multiple of four, padding may stand only at the end, and blanks or line
  // ends are not skipped. QR== is refused although its length is right: R sets a low bit that
  // belongs to no output byte, so accepting it would give one value two spellings.
  const Case cases[] = {{"", true},      {"QQ==", true},  {"QUI=", true},  {"QUJD", true}, {"QQ=", false},
                        {"Q===", false}, {"QR==", false}, {"QU JD", false}, {"QUJD\n", false}, {"=QQQ", false}};
  for (const Case& c : cases) EXPECT_EQ(engine::Crypt::Base64Decode(c.text).has_value(), c.valid) << c.text;
}

// KPrefs seals each text for its own number and for the key it is stored under.
TEST_F(CryptTest, PreferenceStoreSealsItsTexts) {
  KPrefs prefs(0x0102030405060708ull);
  ASSERT_TRUE(prefs.SetKey("ActionRecords", "Open:2|", true));
  const std::string stored = engine::PlayerPrefs::GetString("ActionRecords");
  EXPECT_EQ(stored.find("Open"), std::string::npos);
  EXPECT_EQ(prefs.GetKey("ActionRecords", true), "Open:2|");
  // Stored text is on the disk at once.
  std::ifstream file(folder.File("prefs.json"));
  std::string json((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(json.find(stored), std::string::npos);
  // A value moved under another key, or a tampered one, does not open.
  engine::PlayerPrefs::SetString("Other", stored);
  EXPECT_FALSE(prefs.GetKey("Other", true).has_value());
  // The entry is unchanged here; only the number given to KPrefs differs.
  EXPECT_FALSE(KPrefs(7).GetKey("ActionRecords", true).has_value());
  engine::PlayerPrefs::SetString("ActionRecords", "Open:2|");
  EXPECT_FALSE(prefs.GetKey("ActionRecords", true).has_value());
  // Without the crypt the text is kept as it stands; empty deletes.
  ASSERT_TRUE(prefs.SetKey("Plain", "as is", false));
  EXPECT_EQ(prefs.GetKey("Plain", false), "as is");
  ASSERT_TRUE(prefs.SetKey("Plain", "", false));
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Plain"));
  // An absent entry gives no value with the crypt on too, just like one that does not open.
  EXPECT_FALSE(prefs.GetKey("Plain", true).has_value());
}

}  // namespace
}  // namespace avg
