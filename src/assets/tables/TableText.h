#pragma once
// The text column of a table row. A row decoded into its table borrows the
// text from that table's text store (one buffer per table file instead of
// one allocation per text); a row made or read anywhere else owns its text.
// Either way the text is NUL-terminated and reads like a std::string_view.
// A copy always owns its text, so a row copied out of a table stays valid
// whatever later becomes of the table.
#include <compare>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#if defined(__GNUC__) || defined(__clang__)
#define AVG_TABLE_TEXT_INLINE [[gnu::always_inline]] inline
#else
#define AVG_TABLE_TEXT_INLINE inline
#endif

namespace avg {

class TableTextStore;

class TableText {
  friend class TableTextStore;

 public:
  TableText() noexcept = default;
  explicit TableText(std::string_view text) { Own(text); }
  explicit TableText(const char* text) { Own(text); }
  explicit TableText(const std::string& text) { Own(text); }
  TableText(const TableText& other) { Own(other.view()); }
  TableText(TableText&& other) noexcept : data_(other.data_), size_(other.size_), owned_(other.owned_) {
    other.Forget();
  }
  ~TableText() { Release(); }

  TableText& operator=(const TableText& other) {
    if (this != &other) Assign(other.view());
    return *this;
  }
  TableText& operator=(TableText&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = other.data_;
      size_ = other.size_;
      owned_ = other.owned_;
      other.Forget();
    }
    return *this;
  }
  TableText& operator=(std::string_view text) { return Assign(text); }
  TableText& operator=(const char* text) { return Assign(text); }
  TableText& operator=(const std::string& text) { return Assign(text); }

  // A text kept by its owner (the table's text store), which stays put and
  // outlives this object; text[size] is '\0'.
  static TableText Borrowed(const char* text, std::size_t size) noexcept {
    TableText t;
    t.data_ = text;
    t.size_ = static_cast<std::uint32_t>(size);
    return t;
  }

  const char* data() const noexcept { return data_; }
  const char* c_str() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  std::size_t length() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const char* begin() const noexcept { return data_; }
  const char* end() const noexcept { return data_ + size_; }
  char operator[](std::size_t i) const noexcept { return data_[i]; }

  static constexpr std::size_t npos = std::string_view::npos;
  bool starts_with(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
  bool ends_with(std::string_view suffix) const noexcept { return view().ends_with(suffix); }
  std::size_t find(std::string_view part, std::size_t from = 0) const noexcept { return view().find(part, from); }
  std::size_t find(char c, std::size_t from = 0) const noexcept { return view().find(c, from); }

  std::string_view view() const noexcept { return {data_, size_}; }
  operator std::string_view() const noexcept { return view(); }
  std::string str() const { return std::string(data_, size_); }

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
    char* copy = new char[text.size() + 1];
    std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    data_ = copy;
    size_ = static_cast<std::uint32_t>(text.size());
    owned_ = true;
  }
  void Release() noexcept {
    if (owned_) delete[] data_;
  }
  void Forget() noexcept {
    data_ = "";
    size_ = 0;
    owned_ = false;
  }

  const char* data_ = "";
  std::uint32_t size_ = 0;
  bool owned_ = false;
};

// The texts of one table: large blocks handed out front to back, never moved
// or freed before the store is cleared, so borrowed texts stay valid.
class TableTextStore {
 public:
  // Room for the texts of `bytes` more bytes of table file: a text takes at
  // most the file bytes it came from (its length prefix pays for the '\0').
  void Reserve(std::size_t bytes) {
    if (left_ < bytes) NewBlock(bytes);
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
    field.owned_ = false;
    field.size_ = static_cast<std::uint32_t>(text.size());
    if (text.empty()) {
      field.data_ = "";
      return;
    }
    const std::size_t need = text.size() + 1;
    if (left_ < need) [[unlikely]]
      NewBlock(need < kBlock ? kBlock : need);
    char* at = next_;
    std::memcpy(at, text.data(), text.size());
    at[text.size()] = '\0';
    next_ += need;
    left_ -= need;
    field.data_ = at;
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
