/*
 * Decodes and encodes the primitive values of the data files. The reader moves one position
 * forward through borrowed bytes, and its reads all end in Take, which checks the bounds. Reads
 * that need several steps remember where they began, so that a refused value is reported at its
 * start. The writer appends to its own buffer and refuses sizes that the reader would not accept
 * back.
 */
#include "src/state/GameDataBinary.h"

#include <bit>
#include <limits>

#include "engine/core/Format.h"

namespace avg {

const std::uint8_t* GameDataReader::Take(std::size_t count, std::string_view what) {
  // Subtracting from the size cannot wrap, since pos_ never passes the end, whereas pos_ + count
  // could overflow for a huge count. A failed call leaves pos_ where it was.
  if (bytes_.size() - pos_ < count)
    throw GameDataReadError(engine::Format("{0} at byte {1}: the data ends inside it", what, pos_), pos_);
  const std::uint8_t* p = bytes_.data() + pos_;
  pos_ += count;
  return p;
}

std::uint32_t GameDataReader::ReadUInt32() {
  const std::uint8_t* p = Take(4, "int");
  // Each byte is widened before its shift, because a top byte of 0x80 or more would not fit a
  // signed int. The bytes 2C 01 00 00 give 300.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::int32_t GameDataReader::ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }

float GameDataReader::ReadFloat() { return std::bit_cast<float>(ReadUInt32()); }

std::uint8_t GameDataReader::ReadByte() { return *Take(1, "byte"); }

bool GameDataReader::ReadBool() { return *Take(1, "bool") != 0; }

std::uint32_t GameDataReader::ReadLength() {
  const std::size_t start = pos_;
  std::uint32_t value = 0;
  for (int i = 0; i < 5; ++i) {
    const std::uint8_t b = *Take(1, "string length");
    // The fifth group holds only the top 4 bits of a 32-bit number.
    if (i == 4 && (b & 0xF0) != 0) {
      pos_ = start;
      throw GameDataReadError(engine::Format("string length at byte {0}: more than 32 bits", start), start);
    }
    // Each byte carries seven bits, and its top bit says that another follows. AC 02 gives 44 + (2
    // << 7) = 300.
    value |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
    if ((b & 0x80) == 0) return value;
  }
  pos_ = start;
  throw GameDataReadError(engine::Format("string length at byte {0}: more than five bytes", start), start);
}

std::string GameDataReader::ReadString() {
  const std::size_t start = pos_;
  const std::uint32_t length = ReadLength();
  if (length > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max())) {
    pos_ = start;
    throw GameDataReadError(engine::Format("string at byte {0}: a negative length", start), start);
  }
  // Checked before any string is built, so a damaged length causes no large allocation, and the
  // error names the string's start rather than its body.
  if (Remaining() < length) {
    pos_ = start;
    throw GameDataReadError(
        engine::Format("string at byte {0}: {1} bytes announced, {2} left", start, length, Remaining()), start);
  }
  const std::uint8_t* p = Take(length, "string");
  return std::string(reinterpret_cast<const char*>(p), length);
}

std::size_t GameDataReader::ReadCount(std::size_t minElementBytes) {
  const std::size_t start = pos_;
  const std::int32_t count = ReadInt32();
  if (count < 0) {
    pos_ = start;
    throw GameDataReadError(engine::Format("count at byte {0}: negative ({1})", start, count), start);
  }
  const std::size_t need = minElementBytes == 0 ? 0 : static_cast<std::size_t>(count);
  // Dividing avoids the overflow that count times size could cause. With 10 bytes left and
  // elements of at least 4, a count of 3 is refused because 10 / 4 is 2. A minimum of 0 switches
  // this test off.
  if (minElementBytes != 0 && need > Remaining() / minElementBytes) {
    pos_ = start;
    throw GameDataReadError(
        engine::Format("count at byte {0}: {1} elements cannot fit in {2} bytes", start, count, Remaining()), start);
  }
  return static_cast<std::size_t>(count);
}

void GameDataWriter::WriteUInt32(std::uint32_t value) {
  const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  out_.insert(out_.end(), bytes, bytes + 4);
}

void GameDataWriter::WriteFloat(float value) { WriteUInt32(std::bit_cast<std::uint32_t>(value)); }

void GameDataWriter::WriteLength(std::uint32_t length) {
  while (length >= 0x80) {
    // The cast keeps the low seven bits plus the continuation flag, so 300 is written as AC 02. A
    // length of 0 skips the loop and still takes one byte.
    out_.push_back(static_cast<std::uint8_t>(length | 0x80));
    length >>= 7;
  }
  out_.push_back(static_cast<std::uint8_t>(length));
}

void GameDataWriter::WriteString(std::string_view text) {
  // Tested before the cast below, which would cut a larger size down to a wrong length, and before
  // anything is appended.
  if (text.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("string too long for a data file");
  WriteLength(static_cast<std::uint32_t>(text.size()));
  out_.insert(out_.end(), text.begin(), text.end());
}

void GameDataWriter::WriteCount(std::size_t count) {
  // The same limit as for strings, since ReadCount takes a negative int32 as damage.
  if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("too many elements for a data file");
  WriteInt32(static_cast<std::int32_t>(count));
}

}  // namespace avg
