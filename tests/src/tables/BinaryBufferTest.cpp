/*
 * Checks the binary reader and writer on known bytes: length prefixes, scalar byte order and what
 * a failed read leaves behind. Expected bytes are typed by hand rather than taken from the writer,
 * so a mistake shared by both sides cannot cancel out. The first fault of a buffer stays in force,
 * which is why a caller may read a whole record and test for failure once at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "src/assets/loaders/BinaryBuffer.h"
#include "tests/src/tables/TablesFixture.h"

namespace avg {
namespace {

using tablestest::Bytes;
using Fault = BinaryBuffer::Fault;

TEST(BinaryBufferTest, StringLengthsAreSevenBitGroupsLeastSignificantFirst) {
  struct Case {
    std::size_t length;
    Bytes prefix;
  };
  // The lengths sit on both sides of the points where a prefix grows, 127 to 128 and 16383 to
  // 16384. For 200 the low seven bits are 72, which with the continuation bit gives C8, and the
  // remaining 1 stands for 128.
  const std::vector<Case> cases = {
      {0, {0x00}},          {3, {0x03}},
      {127, {0x7F}},        {128, {0x80, 0x01}},
      {200, {0xC8, 0x01}},  {16383, {0xFF, 0x7F}},
      {16384, {0x80, 0x80, 0x01}},
  };
  for (const Case& c : cases) {
    const std::string text(c.length, 'x');
    BinaryBuffer out;
    out.WriteString(text);
    Bytes bytes = out.TakeBytes();
    ASSERT_EQ(bytes.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(c.prefix.size())), c.prefix) << c.length;
    BinaryBuffer in(bytes);
    EXPECT_EQ(in.ReadString(), text) << c.length;
    EXPECT_FALSE(in.Failed());
    EXPECT_EQ(in.Remaining(), 0u);
  }
  const Bytes abc = {0x03, 'a', 'b', 'c'};
  BinaryBuffer in(abc);
  EXPECT_EQ(in.ReadString(), "abc");
}

TEST(BinaryBufferTest, ScalarsAreLittleEndian) {
  // Lowest byte first, 00 00 C0 3F is 3FC00000, the float 1.5, and F1 FF FF FF is -15 in two's
  // complement.
  const Bytes bytes = {0x78, 0x56, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0xF1, 0xFF, 0xFF, 0xFF};
  BinaryBuffer in(bytes);
  EXPECT_EQ(in.ReadUInt(), 0x12345678u);
  EXPECT_EQ(in.ReadInt(), -1);
  EXPECT_EQ(in.ReadFloat(), 1.5f);
  EXPECT_EQ(in.ReadInt(), -15);
  EXPECT_FALSE(in.Failed());

  BinaryBuffer out;
  out.WriteUInt(0x12345678u);
  out.WriteInt(-1);
  out.WriteFloat(1.5f);
  out.WriteInt(-15);
  EXPECT_EQ(out.TakeBytes(), bytes);
}

TEST(BinaryBufferTest, DamagedDataFailsWithoutReadingPastTheEnd) {
  struct Case {
    const char* what;
    Bytes bytes;
    Fault fault;
    bool integer = false;
  };
  // Five groups are the limit, so a fifth byte that still asks for more is too long. With 08 in
  // the fifth group the value is 8 times 2^28, or 2^31, one more than a signed length can hold.
  const std::vector<Case> cases = {
      {"an integer cut short", {0x01, 0x02, 0x03}, Fault::EndOfData, true},
      {"an integer of nothing", {}, Fault::EndOfData, true},
      {"a string longer than the data", {0x05, 'a', 'b'}, Fault::EndOfData},
      {"a length prefix cut short", {0x80}, Fault::EndOfData},
      {"a length prefix of six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x01}, Fault::LengthTooLong},
      {"a length beyond the signed range", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, Fault::NegativeLength},
      {"a length of exactly 2^31", {0x80, 0x80, 0x80, 0x80, 0x08}, Fault::NegativeLength},
      {"a string of nothing", {}, Fault::EndOfData},
  };
  for (const Case& c : cases) {
    // An exact-size copy, so any read past it is caught by the sanitizer.
    std::vector<std::uint8_t> exact(c.bytes);
    BinaryBuffer in(exact);
    if (c.integer) EXPECT_EQ(in.ReadInt(), 0) << c.what;
    else EXPECT_EQ(in.ReadString(), "") << c.what;
    EXPECT_TRUE(in.Failed()) << c.what;
    EXPECT_EQ(in.GetFault(), c.fault) << c.what;
    EXPECT_EQ(in.Position(), 0u) << c.what << ": a failed read consumes nothing";
    // Once failed, every later read fails too.
    EXPECT_EQ(in.ReadUInt(), 0u) << c.what;
    EXPECT_EQ(in.GetFault(), c.fault) << c.what;
  }
}

TEST(BinaryBufferTest, LargestLengthThatFitsIsAccepted) {
  // 2^31 - 1 in five groups: a valid length the data cannot hold.
  const Bytes bytes = {0xFF, 0xFF, 0xFF, 0xFF, 0x07, 'a'};
  BinaryBuffer in(bytes);
  EXPECT_EQ(in.ReadString(), "");
  // The length itself is accepted, so the fault comes from the missing data and not from the sign
  // check.
  EXPECT_EQ(in.GetFault(), Fault::EndOfData);
}

TEST(BinaryBufferTest, CloseForgetsTheBytes) {
  const Bytes bytes = {1, 0, 0, 0, 2, 0, 0, 0};
  BinaryBuffer in(bytes);
  EXPECT_EQ(in.ReadInt(), 1);
  EXPECT_EQ(in.StreamBuffer().size(), 8u);
  // Four unread bytes remain here, enough for another integer, so the failing read after it is due
  // to Close.
  in.Close();
  EXPECT_TRUE(in.StreamBuffer().empty());
  EXPECT_EQ(in.ReadInt(), 0);
  EXPECT_TRUE(in.Failed());
}

}  // namespace
}  // namespace avg
