#pragma once
// The byte stream of a data-table file. Reading mode walks a borrowed byte
// range; writing mode appends to a growing buffer (the table writer's side).
//
// Columns are 32-bit little-endian integers and floats, and strings given as
// their byte length in 7-bit groups (least significant first, high bit set
// on every length byte but the last, at most five) followed by that many
// UTF-8 bytes. Every read is checked against the end of the bytes: a read
// that does not fit, a length prefix of more than five bytes or a length
// beyond the signed 32-bit range marks the buffer failed, yields 0 or "" and
// consumes nothing; once failed, every later read fails too. The table
// reader asks Failed() after each record.
//
// The reads are inline: decoding a table is a hot path of the start-up.
// AVG_TABLE_READ asks the compiler to inline them even into the long column
// lists of the row classes, where it would otherwise stop.
#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GNUC__) || defined(__clang__)
#define AVG_TABLE_READ [[gnu::always_inline]] inline
#else
#define AVG_TABLE_READ inline
#endif

namespace avg {

class BinaryBuffer {
 public:
  enum class Fault { None = 0, EndOfData, LengthTooLong, NegativeLength };

  // Writing mode over an empty buffer.
  BinaryBuffer() : writing_(true) {}
  // Reading mode over bytes the caller keeps alive while the buffer reads.
  explicit BinaryBuffer(std::span<const std::uint8_t> bytes) : data_(bytes.data()), size_(bytes.size()) {}

  AVG_TABLE_READ std::int32_t ReadInt() { return static_cast<std::int32_t>(ReadUInt()); }

  AVG_TABLE_READ std::uint32_t ReadUInt() {
    if (!Has(4)) return 0;
    const std::uint8_t* p = data_ + pos_;
    pos_ += 4;
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
  }

  AVG_TABLE_READ float ReadFloat() { return std::bit_cast<float>(ReadUInt()); }

  std::string ReadString() {
    std::string out;
    ReadString(out);
    return out;
  }

  // Reads into `out` (reusing its storage); false when the read failed.
  bool ReadString(std::string& out) {
    std::string_view text;
    const bool ok = ReadStringView(text);
    out.assign(text);
    return ok;
  }

  // The string's bytes where they lie in the borrowed range (empty when the
  // read failed); false when the read failed.
  AVG_TABLE_READ bool ReadStringView(std::string_view& out) {
    out = {};
    std::size_t at = pos_;
    std::uint32_t length = 0;
    // Most texts are shorter than 128 bytes: a one-byte length.
    if (fault_ == Fault::None && at < size_ && data_[at] < 0x80) length = data_[at++];
    else if (!ReadLength(at, length)) return false;
    if (size_ - at < length) {
      Fail(Fault::EndOfData);
      return false;
    }
    out = std::string_view(reinterpret_cast<const char*>(data_ + at), length);
    pos_ = at + length;
    return true;
  }

  // True when `count` more bytes can be read; marks the buffer failed otherwise.
  AVG_TABLE_READ bool Has(std::size_t count) {
    if (fault_ != Fault::None) return false;
    if (size_ - pos_ < count) {
      Fail(Fault::EndOfData);
      return false;
    }
    return true;
  }

  void WriteInt(std::int32_t value) { WriteUInt(static_cast<std::uint32_t>(value)); }
  void WriteUInt(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  void WriteFloat(float value) { WriteUInt(std::bit_cast<std::uint32_t>(value)); }
  void WriteString(std::string_view text) {
    auto length = static_cast<std::uint32_t>(text.size());
    while (length >= 0x80) {
      out_.push_back(static_cast<std::uint8_t>(length | 0x80));
      length >>= 7;
    }
    out_.push_back(static_cast<std::uint8_t>(length));
    out_.insert(out_.end(), text.begin(), text.end());
  }

  // Forgets the bytes (both modes); reads fail afterwards.
  void Close() {
    data_ = nullptr;
    size_ = pos_ = 0;
    out_.clear();
    out_.shrink_to_fit();
    if (fault_ == Fault::None && !writing_) fault_ = Fault::EndOfData;
  }

  // Writing mode: the bytes written so far. Reading mode: the bytes read over.
  std::span<const std::uint8_t> StreamBuffer() const {
    return writing_ ? std::span<const std::uint8_t>(out_) : std::span<const std::uint8_t>(data_, size_);
  }
  std::vector<std::uint8_t> TakeBytes() { return std::move(out_); }

  bool Failed() const { return fault_ != Fault::None; }
  Fault GetFault() const { return fault_; }
  std::size_t Position() const { return pos_; }
  std::size_t Remaining() const { return size_ - pos_; }

  static std::string_view FaultText(Fault fault) {
    switch (fault) {
      case Fault::None: return "no fault";
      case Fault::EndOfData: return "the data ends inside it";
      case Fault::LengthTooLong: return "a string length of more than five bytes";
      case Fault::NegativeLength: return "a negative string length";
    }
    return "unknown fault";
  }

 private:
  // The 7-bit-group length at `at`; advances `at` past it.
  bool ReadLength(std::size_t& at, std::uint32_t& length) {
    if (fault_ != Fault::None) return false;
    std::uint64_t value = 0;
    for (int i = 0; i < 5; ++i) {
      if (at >= size_) {
        Fail(Fault::EndOfData);
        return false;
      }
      const std::uint8_t b = data_[at++];
      value |= static_cast<std::uint64_t>(b & 0x7F) << (7 * i);
      if ((b & 0x80) == 0) {
        if (value > 0x7FFFFFFFu) {
          Fail(Fault::NegativeLength);
          return false;
        }
        length = static_cast<std::uint32_t>(value);
        return true;
      }
    }
    Fail(Fault::LengthTooLong);
    return false;
  }

  void Fail(Fault fault) {
    if (fault_ == Fault::None) fault_ = fault;
  }

  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;
  Fault fault_ = Fault::None;
  bool writing_ = false;
  std::vector<std::uint8_t> out_;
};

}  // namespace avg
