#pragma once
// The text column of a table row. A row decoded into its table borrows the
// text from that table's text store (one buffer per table file instead of
// one allocation per text); a row made or read anywhere else owns its text.
// Either way the text is NUL-terminated and reads like a std::string_view.
// A copy always owns its text, so a row copied out of a table stays valid
// whatever later becomes of the table.
//
// The object is one pointer: a table holds a few texts in each of thousands
// of rows, so the length and the owner are kept with the bytes instead, just
// before the text:
//   a byte below 0x80        the length (0 to 127), kept by a store
//   4 bytes, then 0x80       the length (little endian), kept by a store
//   4 bytes, then 0xC0       the length, in a block this object owns
#include <compare>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "src/assets/tables/TableIds.h"

#if defined(__GNUC__) || defined(__clang__)
#define AVG_TABLE_TEXT_INLINE [[gnu::always_inline]] inline
#else
#define AVG_TABLE_TEXT_INLINE inline
#endif

namespace avg {

class TableTextStore;

namespace tabletext_detail {
// The empty text: a length byte of 0 and the terminating NUL.
inline constexpr char kEmpty[2] = {0, 0};
inline constexpr unsigned char kLongKept = 0x80;
inline constexpr unsigned char kLongOwned = 0xC0;
inline constexpr std::size_t kShortMax = 0x7F;
// The bytes before a text of `size` bytes.
constexpr std::size_t PrefixBytes(std::size_t size) { return size <= kShortMax ? 1 : 5; }
// Writes the prefix of a text of `size` bytes ending just before `text`.
inline void WritePrefix(char* text, std::uint32_t size, unsigned char longMark) {
  if (size <= kShortMax && longMark == kLongKept) {
    text[-1] = static_cast<char>(size);
    return;
  }
  std::memcpy(text - 5, &size, 4);
  text[-1] = static_cast<char>(longMark);
}
// Copies `size` bytes. Table texts are mostly short: up to 16 bytes take two
// overlapping fixed-size moves instead of a library call.
AVG_TABLE_TEXT_INLINE void CopyText(char* to, const char* from, std::size_t size) {
  if (size >= 8 && size <= 16) {
    std::uint64_t head, tail;
    std::memcpy(&head, from, 8);
    std::memcpy(&tail, from + size - 8, 8);
    std::memcpy(to, &head, 8);
    std::memcpy(to + size - 8, &tail, 8);
  } else if (size >= 4 && size < 8) {
    std::uint32_t head, tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + size - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + size - 4, &tail, 4);
  } else if (size > 16 && size <= 32) {
    char head[16], tail[16];
    std::memcpy(head, from, 16);
    std::memcpy(tail, from + size - 16, 16);
    std::memcpy(to, head, 16);
    std::memcpy(to + size - 16, tail, 16);
  } else if (size < 4) {
    for (std::size_t i = 0; i < size; ++i) to[i] = from[i];
  } else {
    std::memcpy(to, from, size);
  }
}
}  // namespace tabletext_detail

class TableText {
  friend class TableTextStore;

 public:
  TableText() noexcept = default;
  explicit TableText(std::string_view text) { Own(text); }
  explicit TableText(const char* text) { Own(text); }
  explicit TableText(const std::string& text) { Own(text); }
  TableText(const TableText& other) { Own(other.view()); }
  TableText(TableText&& other) noexcept : data_(other.data_) { other.Forget(); }
  ~TableText() { Release(); }

  TableText& operator=(const TableText& other) {
    if (this != &other) Assign(other.view());
    return *this;
  }
  TableText& operator=(TableText&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = other.data_;
      other.Forget();
    }
    return *this;
  }
  TableText& operator=(std::string_view text) { return Assign(text); }
  TableText& operator=(const char* text) { return Assign(text); }
  TableText& operator=(const std::string& text) { return Assign(text); }

  const char* data() const noexcept { return data_; }
  const char* c_str() const noexcept { return data_; }
  AVG_TABLE_TEXT_INLINE std::size_t size() const noexcept {
    const auto mark = static_cast<unsigned char>(data_[-1]);
    if (mark <= tabletext_detail::kShortMax) [[likely]]
      return mark;
    std::uint32_t size;
    std::memcpy(&size, data_ - 5, 4);
    return size;
  }
  std::size_t length() const noexcept { return size(); }
  bool empty() const noexcept { return data_[-1] == 0; }
  const char* begin() const noexcept { return data_; }
  const char* end() const noexcept { return data_ + size(); }
  char operator[](std::size_t i) const noexcept { return data_[i]; }

  static constexpr std::size_t npos = std::string_view::npos;
  bool starts_with(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
  bool ends_with(std::string_view suffix) const noexcept { return view().ends_with(suffix); }
  std::size_t find(std::string_view part, std::size_t from = 0) const noexcept { return view().find(part, from); }
  std::size_t find(char c, std::size_t from = 0) const noexcept { return view().find(c, from); }

  std::string_view view() const noexcept { return {data_, size()}; }
  operator std::string_view() const noexcept { return view(); }
  std::string str() const { return std::string(data_, size()); }

  friend bool operator==(const TableText& a, const TableText& b) noexcept { return a.view() == b.view(); }
  friend bool operator==(const TableText& a, std::string_view b) noexcept { return a.view() == b; }
  friend bool operator==(const TableText& a, const char* b) noexcept { return a.view() == std::string_view(b); }
  friend bool operator==(const TableText& a, const std::string& b) noexcept { return a.view() == b; }
  friend std::strong_ordering operator<=>(const TableText& a, const TableText& b) noexcept {
    return a.view() <=> b.view();
  }
  friend std::strong_ordering operator<=>(const TableText& a, std::string_view b) noexcept { return a.view() <=> b; }
  friend std::strong_ordering operator<=>(const TableText& a, const char* b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::strong_ordering operator<=>(const TableText& a, const std::string& b) noexcept {
    return a.view() <=> std::string_view(b);
  }
  friend std::string operator+(const std::string& a, const TableText& b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a).append(b.view());
    return out;
  }
  friend std::string operator+(const TableText& a, const std::string& b) {
    std::string out;
    out.reserve(a.size() + b.size());
    out.append(a.view()).append(b);
    return out;
  }
  friend std::string operator+(const char* a, const TableText& b) { return std::string(a) + b; }
  friend std::string operator+(const TableText& a, const char* b) { return a + std::string(b); }
  friend std::ostream& operator<<(std::ostream& out, const TableText& t) { return out << t.view(); }

 private:
  TableText& Assign(std::string_view text) {
    TableText fresh(text);
    *this = std::move(fresh);
    return *this;
  }
  void Own(std::string_view text) {
    if (text.empty()) return;
    const auto size = static_cast<std::uint32_t>(text.size());
    char* block = new char[5 + std::size_t{size} + 1];
    char* at = block + 5;
    tabletext_detail::WritePrefix(at, size, tabletext_detail::kLongOwned);
    std::memcpy(at, text.data(), size);
    at[size] = '\0';
    data_ = at;
  }
  AVG_TABLE_TEXT_INLINE bool Owned() const noexcept {
    return static_cast<unsigned char>(data_[-1]) == tabletext_detail::kLongOwned;
  }
  AVG_TABLE_TEXT_INLINE void Release() noexcept {
    if (Owned()) delete[] (data_ - 5);
  }
  void Forget() noexcept { data_ = tabletext_detail::kEmpty + 1; }

  const char* data_ = tabletext_detail::kEmpty + 1;
};

// The texts of one table: large blocks handed out front to back, never moved
// or freed before the store is cleared, so borrowed texts stay valid. The
// first block may be lent by the table (room after its rows, in the same
// allocation); blocks the store had to add itself are its own.
class TableTextStore {
 public:
  // What `bytes` bytes of text cost in a store.
  static constexpr std::size_t Cost(std::size_t bytes) { return tabletext_detail::PrefixBytes(bytes) + bytes + 1; }
  // Room for `bytes` more bytes of kept texts (see Cost).
  void Reserve(std::size_t bytes) {
    if (left_ < bytes) NewBlock(bytes);
  }
  // Hands out `room` (`bytes` long, kept alive by the caller until Clear)
  // before any block of the store's own.
  void Lend(char* room, std::size_t bytes) noexcept {
    next_ = room;
    left_ = bytes;
  }
  // `text` copied in, NUL-terminated.
  TableText Keep(std::string_view text) {
    TableText out;
    KeepInto(out, text);
    return out;
  }
  // The same into `field`, which borrows the copy.
  AVG_TABLE_TEXT_INLINE void KeepInto(TableText& field, std::string_view text) {
    field.Release();
    if (text.empty()) {
      field.Forget();
      return;
    }
    const auto size = static_cast<std::uint32_t>(text.size());
    const std::size_t prefix = tabletext_detail::PrefixBytes(size);
    const std::size_t need = prefix + size + 1;
    if (left_ < need) [[unlikely]]
      NewBlock(need < kBlock ? kBlock : need);
    char* at = next_ + prefix;
    tabletext_detail::WritePrefix(at, size, tabletext_detail::kLongKept);
    tabletext_detail::CopyText(at, text.data(), size);
    at[size] = '\0';
    next_ += need;
    left_ -= need;
    field.data_ = at;
  }
  // Room for `count` ids, to be filled by the caller, which `field` then
  // borrows. Ids sit at 4-byte boundaries: room for a list costs up to 3
  // bytes more than its ids.
  std::uint32_t* KeepIds(TableIds& field, std::size_t count) {
    field.Release();
    field.Forget();
    if (count == 0) return nullptr;
    const std::size_t bytes = count * sizeof(std::uint32_t);
    std::size_t pad = static_cast<std::size_t>(-reinterpret_cast<std::uintptr_t>(next_)) % alignof(std::uint32_t);
    if (left_ < pad + bytes) {
      NewBlock(bytes < kBlock ? kBlock : bytes);
      pad = 0;
    }
    auto* at = reinterpret_cast<std::uint32_t*>(next_ + pad);
    next_ += pad + bytes;
    left_ -= pad + bytes;
    field.data_ = at;
    field.size_ = static_cast<std::uint32_t>(count);
    return at;
  }
  void Clear() noexcept {
    blocks_.clear();
    next_ = nullptr;
    left_ = 0;
  }

 private:
  static constexpr std::size_t kBlock = 4096;
  void NewBlock(std::size_t size) {
    blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
    next_ = blocks_.back().get();
    left_ = size;
  }

  std::vector<std::unique_ptr<char[]>> blocks_;
  char* next_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace avg
