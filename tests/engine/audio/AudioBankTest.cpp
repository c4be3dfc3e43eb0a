/*
 * Tests the cue bank container by writing banks with AudioBank::Write and reading them back. One
 * good bank is checked field by field, then a second is cut and patched at known offsets to make
 * malformed files, each of which must be refused with a logged error. The last test loads a bank
 * with one good and one broken cue, to show that decoding waits until a cue is asked for and that
 * its failure stays with that cue. Error counts are reset before each measured step, so they
 * belong to that step alone.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AudioFixture.h"

using namespace engine;
using audiotest::Cue;
using audiotest::ToneWav;

namespace {

// Takes ints so that character literals and numbers can be mixed in one list without narrowing
// errors; each is cut to its low byte.
std::vector<std::uint8_t> Bytes(std::initializer_list<int> v) {
  std::vector<std::uint8_t> out;
  for (int b : v) out.push_back(static_cast<std::uint8_t>(b));
  return out;
}

// Overwrites four bytes in place, lowest byte first: 0x7FFFFFF0 is stored as F0 FF FF 7F. The
// vector must already reach at + 4.
void Set32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

TEST(AudioBankTest, WrittenIndexReadsBackEveryCueWithItsFlagsAndData) {
  std::vector<BankCue> cues = {
      Cue("bgm_title", Bytes({1, 2, 3}), true, "BGM"),
      Cue("se_click", Bytes({4}), false, "SE"),
      Cue("v_001_\xE3\x81\x82", Bytes({5, 6}), false, ""),
  };
  std::vector<std::uint8_t> bank = AudioBank::Write(cues);
  ASSERT_FALSE(bank.empty());
  ASSERT_EQ(0, std::memcmp(bank.data(), "CUEB", 4));

  auto index = AudioBank::ReadIndex(bank, "test");
  ASSERT_TRUE(index);
  ASSERT_EQ(index->size(), cues.size());
  for (std::size_t i = 0; i < cues.size(); ++i) {
    SCOPED_TRACE(cues[i].name);
    const BankEntry& e = (*index)[i];
    EXPECT_EQ(e.name, cues[i].name);
    EXPECT_EQ(e.category, cues[i].category);
    EXPECT_EQ(e.loop, cues[i].loop);
    ASSERT_EQ(e.length, cues[i].data.size());
    // Offsets count from the start of the whole bank, not from the end of the index.
    EXPECT_TRUE(std::equal(cues[i].data.begin(), cues[i].data.end(), bank.begin() + static_cast<long>(e.offset)));
  }
}

TEST(AudioBankTest, WriterRefusesCuesItCannotStore) {
  struct Case {
    const char* what;
    std::vector<BankCue> cues;
  };
  // The long name has 70000 bytes, more than the 65535 that the entry's two-byte name length can
  // express.
  const Case cases[] = {
      {"empty name", {Cue("", Bytes({1}))}},
      {"duplicate name", {Cue("a", Bytes({1})), Cue("a", Bytes({2}))}},
      {"no data", {Cue("a", {})}},
      {"name too long", {Cue(std::string(70000, 'x'), Bytes({1}))}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ResetCounts();
    // One bad cue refuses the whole bank: for the duplicate name, the first "a" is not written
    // either.
    EXPECT_TRUE(AudioBank::Write(c.cues).empty());
    EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  }
}

TEST(AudioBankTest, MalformedContainersAreLoggedErrors) {
  const std::vector<std::uint8_t> good =
      AudioBank::Write({Cue("one", Bytes({1, 2, 3, 4})), Cue("two", Bytes({5, 6, 7, 8}), true)});
  ASSERT_FALSE(good.empty());
  // The patches below rely on the entry layout: the name length in its first two bytes, the data
  // offset at 8 and the data length at 12, with the name after the fixed part.
  const std::size_t firstEntry = AudioBank::kHeaderSize;

  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"empty", {}});
  cases.push_back({"garbage", Bytes({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', 0, 0, 0, 0, 9})});
  // Ten bytes end in the middle of the header's cue count, which starts at byte 8.
  cases.push_back({"header cut", {good.begin(), good.begin() + 10}});
  cases.push_back({"index cut", {good.begin(), good.begin() + 24}});
  cases.push_back({"data cut", {good.begin(), good.end() - 1}});
  // Copies the good bank before patching, so each case differs from it by one change only.
  auto patched = [&](const char* what, auto&& patch) {
    std::vector<std::uint8_t> b = good;
    patch(b);
    cases.push_back({what, std::move(b)});
  };
  patched("bad magic", [](auto& b) { b[0] = 'X'; });
  patched("future version", [](auto& b) { b[4] = 2; });
  patched("cue count past the index", [](auto& b) { Set32(b, 8, 0xFFFFFFFFu); });
  patched("index size past the end", [](auto& b) { Set32(b, 12, 0x7FFFFFF0u); });
  // The index still holds two entries, so a count of 1 leaves bytes over. The reader must use up
  // the index exactly.
  patched("fewer cues than the index holds", [](auto& b) { Set32(b, 8, 1); });
  patched("name length past the index", [&](auto& b) { b[firstEntry] = 0xFF; b[firstEntry + 1] = 0xFF; });
  patched("empty name", [&](auto& b) { b[firstEntry] = 0; b[firstEntry + 1] = 0; });
  patched("data offset past the end", [&](auto& b) { Set32(b, firstEntry + 8, 0xFFFFFFF0u); });
  // Byte 4 lies inside the file but in the header, so a check against the file size alone would
  // accept it.
  patched("data offset inside the index", [&](auto& b) { Set32(b, firstEntry + 8, 4); });
  // Added to the offset in 32 bits this wraps round to offset - 1, which looks like a valid end.
  // The range check must not be fooled by the wrapped sum.
  patched("data length overflows", [&](auto& b) { Set32(b, firstEntry + 12, 0xFFFFFFFFu); });
  patched("zero data length", [&](auto& b) { Set32(b, firstEntry + 12, 0); });
  // Skips the header, the first entry's fixed part, its three-letter name and the second entry's
  // fixed part to reach the second name.
  patched("duplicate name", [&](auto& b) {
    // Both names are three letters: make the second read "one".
    const std::size_t second = firstEntry + AudioBank::kEntryFixedSize + 3 + AudioBank::kEntryFixedSize;
    std::memcpy(&b[second], "one", 3);
  });

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Log::ResetCounts();
    EXPECT_FALSE(AudioBank::ReadIndex(c.bytes, c.what));
    EXPECT_FALSE(AudioBank::Load(c.what, c.bytes));
    // ReadIndex and Load each refuse the bytes once, which makes two errors a case.
    EXPECT_EQ(Log::Count(LogLevel::Error), 2) << "each read logs its error once";
  }
}

TEST(AudioBankTest, CuesDecodeWhenAskedAndOneThatDoesNotIsLoggedOnceThenAbsent) {
  // The broken cue has a RIFF/WAVE start but no chunks behind it. The index does not look into the
  // data, so the bank still loads.
  auto bank = AudioBank::Load("mixed", AudioBank::Write({
                                           Cue("tone", ToneWav(48000, {0.5f, 0.5f}, 250), true, "SE"),
                                           Cue("broken", Bytes({'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'})),
                                       }));
  ASSERT_TRUE(bank);
  EXPECT_EQ(bank->CueCount(), 2u) << "the index is read, nothing is decoded yet";
  EXPECT_EQ(bank->DecodedBytes(), 0u);
  auto info = bank->GetCueInfo("tone");
  ASSERT_TRUE(info);
  EXPECT_EQ(info->lengthMs, 250);
  EXPECT_TRUE(info->loop);
  EXPECT_EQ(info->category, "SE");
  EXPECT_EQ(bank->DecodedBytes(), 0u) << "learning a length keeps no samples";

  Log::ResetCounts();
  // The first question about the cue tries to decode it. The failure is remembered: later queries
  // treat the cue as absent and log nothing more.
  EXPECT_EQ(bank->CueLengthMs("broken"), -1);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1);
  EXPECT_FALSE(bank->HasCue("broken"));
  EXPECT_FALSE(bank->GetCueInfo("broken"));
  EXPECT_EQ(bank->CueLengthMs("broken"), -1);
  EXPECT_EQ(Log::Count(LogLevel::Error), 1) << "a cue that does not decode is logged once";
  EXPECT_EQ(bank->CueLengthMs("tone"), 250) << "the rest of the bank still plays";
  EXPECT_FALSE(bank->GetCueInfo("missing"));
}

}  // namespace
