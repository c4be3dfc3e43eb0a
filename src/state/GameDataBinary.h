#pragma once
// The byte encodings of the player's data files (the main data file and the
// save slots), and the interface of a record stored as one such file.
//
// Integers and floats are 4 bytes little-endian; a bool is one byte, written
// 0 or 1 and read true for any non-zero byte; a string is its UTF-8 byte
// length in 7-bit groups (lowest first, at most five bytes) and the bytes.
// These files come from the disk and may be cut short or damaged, so every
// read is checked and a failed one throws GameDataReadError: a record reader
// runs straight through its fields and the caller catches once, keeping its
// defaults (it reads into a fresh record and adopts it only when the read
// completed).
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace avg {

class GameDataReadError : public std::runtime_error {
 public:
  GameDataReadError(const std::string& what, std::size_t position)
      : std::runtime_error(what), position_(position) {}
  // Where in the bytes the failed read started.
  std::size_t Position() const { return position_; }

 private:
  std::size_t position_;
};

class GameDataReader {
 public:
  // The bytes must outlive the reader.
  explicit GameDataReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::int32_t ReadInt32();
  std::uint32_t ReadUInt32();
  float ReadFloat();
  bool ReadBool();
  std::uint8_t ReadByte();
  std::string ReadString();
  // An element count written as an int32. Refused when negative or when even
  // elements of `minElementBytes` each could not fit in the bytes left, so a
  // damaged count never leads to a huge allocation.
  std::size_t ReadCount(std::size_t minElementBytes);
  // The bare 7-bit length number, at most five bytes and within 32 bits.
  std::uint32_t ReadLength();

  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return bytes_.size() - pos_; }
  bool AtEnd() const { return pos_ == bytes_.size(); }

 private:
  // Where the read starts; throws when `count` more bytes are not there.
  const std::uint8_t* Take(std::size_t count, std::string_view what);

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

class GameDataWriter {
 public:
  void WriteInt32(std::int32_t value) { WriteUInt32(static_cast<std::uint32_t>(value)); }
  void WriteUInt32(std::uint32_t value);
  void WriteFloat(float value);
  void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
  void WriteByte(std::uint8_t value) { out_.push_back(value); }
  // Throws std::length_error for text longer than the format can hold.
  void WriteString(std::string_view text);
  // A container size as an int32 (std::length_error beyond its range).
  void WriteCount(std::size_t count);
  void WriteLength(std::uint32_t length);

  // Room for `bytes` in all, so a large record grows its buffer once.
  void Reserve(std::size_t bytes) { out_.reserve(bytes); }
  std::span<const std::uint8_t> Bytes() const { return out_; }
  std::vector<std::uint8_t> TakeBytes() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

// A record stored as one file: the main data and each save slot.
class IDataSaveAndLoad {
 public:
  virtual ~IDataSaveAndLoad() = default;
  virtual void Read(GameDataReader& reader) = 0;  // throws GameDataReadError
  virtual void Write(GameDataWriter& writer) const = 0;
  // The file's base name without extension.
  virtual std::string FileName() const = 0;
};

}  // namespace avg
