/*
 * Pins down the byte layout that GameDataWriter produces and GameDataReader accepts: lengths in
 * groups of seven bits with the low group first, scalars in little-endian order, strings as a byte
 * count and then their bytes. The layout tests compare with literal bytes, so writer and reader
 * cannot drift together unnoticed. Nothing in the bytes says which field comes next, so ReadSample
 * has to read in the order SampleRecord wrote. The last two tests cut and mutate that record to
 * check that broken input ends in GameDataReadError.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "src/state/GameDataBinary.h"

namespace {

using avg::GameDataReader;
using avg::GameDataReadError;
using avg::GameDataWriter;
using Bytes = std::vector<std::uint8_t>;

TEST(GameDataBinaryTest, LengthPrefixes) {
  struct Case {
    const char* name;
    Bytes bytes;
    bool ok;
    std::uint32_t value;
  };
  // The high bit of a byte says that another follows. 0xC8 0x01 is 0x48 (72) plus 1 shifted by 7
  // (128), which is 200. Four bytes carry 28 bits, so a fifth may add only 4 more: 0x0F is the
  // largest that fits and 0x1F would set bit 32.
  const Case cases[] = {
      {"zero", {0x00}, true, 0},
      {"one byte max", {0x7F}, true, 127},
      {"two bytes 128", {0x80, 0x01}, true, 128},
      {"two bytes 200", {0xC8, 0x01}, true, 200},
      {"five-byte max", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, true, 0xFFFFFFFFu},
      {"fifth byte over 32 bits", {0xFF, 0xFF, 0xFF, 0xFF, 0x1F}, false, 0},
      {"six bytes refused", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}, false, 0},
      {"cut after a continuation byte", {0x80}, false, 0},
      {"empty", {}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDataReader reader(c.bytes);
    if (c.ok) {
      EXPECT_EQ(reader.ReadLength(), c.value);
      // Reading the right value is not enough: a byte left over would shift every field after it.
      EXPECT_TRUE(reader.AtEnd());
    } else {
      EXPECT_THROW(reader.ReadLength(), GameDataReadError);
    }
  }
}

TEST(GameDataBinaryTest, WrittenLengthsAreTheShortestForm) {
  struct Case {
    std::uint32_t value;
    Bytes bytes;
  };
  // The lengths step over the seven-bit borders: 127 is the last that needs one byte, 128 the
  // first that needs two, and 16384 (2 to the 14th) the first that needs three.
  const Case cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {200, {0xC8, 0x01}},
      {16384, {0x80, 0x80, 0x01}},
      {0xFFFFFFFFu, {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    GameDataWriter writer;
    writer.WriteLength(c.value);
    EXPECT_EQ(Bytes(writer.Bytes().begin(), writer.Bytes().end()), c.bytes);
  }
}

TEST(GameDataBinaryTest, StringsRoundTripWithTheirPrefix) {
  struct Case {
    const char* name;
    std::string text;
    Bytes prefix;
  };
  // The prefix counts bytes, not characters: the two characters of the UTF-8 case take 3 bytes
  // each, hence 6. The embedded zero needs the explicit length 3, as a std::string built from the
  // bare literal would stop after "a".
  const Case cases[] = {
      {"empty is the single byte 0", "", {0x00}},
      {"ascii", "abc", {0x03}},
      {"utf-8 counts bytes", "\xE4\xB8\xAD\xE6\x96\x87", {0x06}},
      {"200 bytes", std::string(200, 'x'), {0xC8, 0x01}},
      {"embedded zero", std::string("a\0b", 3), {0x03}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDataWriter writer;
    writer.WriteString(c.text);
    Bytes bytes = writer.TakeBytes();
    // Has to hold before the prefix is sliced off below, or the iterator could run past the end.
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.text.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + c.prefix.size()), c.prefix);
    GameDataReader reader(bytes);
    EXPECT_EQ(reader.ReadString(), c.text);
    EXPECT_TRUE(reader.AtEnd());
  }
}

TEST(GameDataBinaryTest, StringsWithImpossibleLengthsAreRefused) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  // 0x07 as the fifth byte gives 2147483647, a length that is valid as a number but has no bytes
  // behind it. The reader must compare a length with what is left before it takes the text.
  const Case cases[] = {
      {"five-byte max (negative as int32)", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
      {"int32 max, no bytes behind it", {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
      {"announces 3, holds 2", {0x03, 'a', 'b'}},
      {"announces 200, holds 199", [] { Bytes b{0xC8, 0x01}; b.resize(2 + 199, 'x'); return b; }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDataReader reader(c.bytes);
    EXPECT_THROW(reader.ReadString(), GameDataReadError);
  }
}

TEST(GameDataBinaryTest, ScalarsAreLittleEndian) {
  GameDataWriter writer;
  writer.WriteInt32(-2);
  writer.WriteUInt32(0x01020304u);
  writer.WriteFloat(1.0f);
  writer.WriteBool(true);
  writer.WriteBool(false);
  // -2 is 0xFFFFFFFE in two's complement and 1.0f is 0x3F800000, both stored with the lowest byte
  // first. The bools take one byte each.
  const Bytes expected{0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03, 0x02, 0x01, 0x00, 0x00, 0x80, 0x3F, 0x01, 0x00};
  EXPECT_EQ(Bytes(writer.Bytes().begin(), writer.Bytes().end()), expected);
  GameDataReader reader(expected);
  EXPECT_EQ(reader.ReadInt32(), -2);
  EXPECT_EQ(reader.ReadUInt32(), 0x01020304u);
  EXPECT_EQ(reader.ReadFloat(), 1.0f);
  EXPECT_TRUE(reader.ReadBool());
  EXPECT_FALSE(reader.ReadBool());
  EXPECT_TRUE(reader.AtEnd());
}

TEST(GameDataBinaryTest, AnyNonZeroByteReadsAsTrue) {
  struct Case {
    std::uint8_t byte;
    bool value;
  };
  const Case cases[] = {{0x00, false}, {0x01, true}, {0x02, true}, {0x80, true}, {0xFF, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.byte));
    const Bytes bytes{c.byte};
    GameDataReader reader(bytes);
    EXPECT_EQ(reader.ReadBool(), c.value);
  }
}

TEST(GameDataBinaryTest, CountsThatCannotFitAreRefused) {
  struct Case {
    const char* name;
    std::int32_t count;
    std::size_t trailing;  // bytes after the count
    std::size_t elementBytes;
    bool ok;
  };
  // A count passes when count times elementBytes fits in the bytes left: 3 times 4 fills the 12
  // exactly, 4 times 4 needs 16. With elementBytes 0 the size sets no limit, so 1000 passes with
  // nothing behind it.
  const Case cases[] = {
      {"zero", 0, 0, 4, true},
      {"fits exactly", 3, 12, 4, true},
      {"one too many", 4, 12, 4, false},
      {"negative", -1, 100, 1, false},
      {"int32 min", std::numeric_limits<std::int32_t>::min(), 100, 1, false},
      {"huge", std::numeric_limits<std::int32_t>::max(), 100, 1, false},
      {"huge with empty elements allowed", 1000, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDataWriter writer;
    writer.WriteInt32(c.count);
    Bytes bytes = writer.TakeBytes();
    // The added bytes are zeros; only their number matters, because ReadCount is the last read
    // here.
    bytes.resize(bytes.size() + c.trailing);
    GameDataReader reader(bytes);
    if (c.ok) {
      EXPECT_EQ(reader.ReadCount(c.elementBytes), static_cast<std::size_t>(c.count));
    } else {
      EXPECT_THROW(reader.ReadCount(c.elementBytes), GameDataReadError);
    }
  }
}

// A record of every kind of field, as the data files mix them.
Bytes SampleRecord() {
  GameDataWriter w;
  w.WriteString("player");
  w.WriteInt32(7);
  w.WriteCount(2);
  w.WriteString("key\xE3\x81\x82");
  w.WriteFloat(0.5f);
  // 150 bytes need a two-byte prefix, so the truncation test also cuts between the bytes of a
  // length.
  w.WriteString(std::string(150, 'k'));
  w.WriteFloat(-3.25f);
  w.WriteBool(true);
  w.WriteUInt32(42);
  return w.TakeBytes();
}

struct SampleFields {
  std::string name;
  std::int32_t number = 0;
  std::vector<std::pair<std::string, float>> pairs;
  bool flag = false;
  std::uint32_t id = 0;
};

SampleFields ReadSample(GameDataReader& r) {
  SampleFields f;
  f.name = r.ReadString();
  f.number = r.ReadInt32();
  std::size_t n = r.ReadCount(5);  // a string (at least 1 byte) and a float
  for (std::size_t i = 0; i < n; ++i) {
    // Read in a statement of its own: as two arguments of one call, the string and the float could
    // be read in either order.
    std::string k = r.ReadString();
    f.pairs.emplace_back(k, r.ReadFloat());
  }
  f.flag = r.ReadBool();
  f.id = r.ReadUInt32();
  return f;
}

TEST(GameDataBinaryTest, EveryTruncationPointIsAReadError) {
  const Bytes whole = SampleRecord();
  {
    GameDataReader reader(whole);
    SampleFields f = ReadSample(reader);
    EXPECT_TRUE(reader.AtEnd());
    EXPECT_EQ(f.name, "player");
    ASSERT_EQ(f.pairs.size(), 2u);
    EXPECT_EQ(f.pairs[1].first, std::string(150, 'k'));
    EXPECT_EQ(f.pairs[1].second, -3.25f);
    EXPECT_TRUE(f.flag);
    EXPECT_EQ(f.id, 42u);
  }
  // Stops short of the full size, so the record always lacks at least the last byte of its final
  // field and no cut can read to the end.
  for (std::size_t cut = 0; cut < whole.size(); ++cut) {
    SCOPED_TRACE(cut);
    const Bytes part(whole.begin(), whole.begin() + cut);
    GameDataReader reader(part);
    EXPECT_THROW(ReadSample(reader), GameDataReadError);
  }
}

// Seeded mutations of a valid record: every outcome is a complete read or a
// GameDataReadError, never a crash, an overrun (the sanitizers watch) or an
// allocation beyond the input. The fuzz target does the same with clang.
TEST(GameDataBinaryTest, MutatedRecordsReadOrFailCleanly) {
  const Bytes whole = SampleRecord();
  std::mt19937 rng(0x5EED);
  int failures = 0;
  const int kInputs = 20000;
  for (int i = 0; i < kInputs; ++i) {
    Bytes b = whole;
    // One to four edits, applied one after another to the same copy.
    const int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits; ++e) {
      switch (rng() % 4) {
        case 0: if (!b.empty()) b[rng() % b.size()] = static_cast<std::uint8_t>(rng()); break;
        case 1: if (!b.empty()) b[rng() % b.size()] ^= static_cast<std::uint8_t>(1u << (rng() % 8)); break;
        // The new size is between 0 and the present one, so this only shortens. It can leave the
        // record empty, which is why the two cases above check before they take a remainder by the
        // size.
        case 2: b.resize(rng() % (b.size() + 1)); break;
        default: b.insert(b.begin() + static_cast<std::ptrdiff_t>(rng() % (b.size() + 1)), static_cast<std::uint8_t>(rng())); break;
      }
    }
    GameDataReader reader(b);
    try {
      SampleFields f = ReadSample(reader);
      // Each pair used up at least 5 bytes, so more pairs than input bytes would mean that a count
      // was believed unchecked.
      EXPECT_LE(f.pairs.size(), b.size());
    } catch (const GameDataReadError& err) {
      EXPECT_LE(err.Position(), b.size());
      ++failures;
    }
  }
  // Both outcomes have to occur, or the loop would have exercised just one of the two paths.
  EXPECT_GT(failures, 0);
  EXPECT_LT(failures, kInputs);
}

}  // namespace
