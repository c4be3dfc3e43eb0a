#pragma once
// A list of ids in a table row (a gallery picture's pictures). Like a
// TableText: a row decoded into its table borrows the ids from that table's
// store, so a table file costs no allocation per row; a row made anywhere
// else (or copied out of a table) owns them. Reads like a span of ids.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <span>
#include <vector>

namespace avg {

class TableTextStore;

class TableIds {
  friend class TableTextStore;

 public:
  TableIds() noexcept = default;
  TableIds(std::initializer_list<std::uint32_t> ids) { Own(std::span<const std::uint32_t>(ids.begin(), ids.size())); }
  explicit TableIds(std::span<const std::uint32_t> ids) { Own(ids); }
  TableIds(const TableIds& other) { Own(other.view()); }
  TableIds(TableIds&& other) noexcept : data_(other.data_), size_(other.size_), owned_(other.owned_) { other.Forget(); }
  ~TableIds() { Release(); }

  TableIds& operator=(const TableIds& other) {
    if (this != &other) *this = TableIds(other);
    return *this;
  }
  TableIds& operator=(TableIds&& other) noexcept {
    if (this != &other) {
      Release();
      data_ = other.data_;
      size_ = other.size_;
      owned_ = other.owned_;
      other.Forget();
    }
    return *this;
  }
  TableIds& operator=(const std::vector<std::uint32_t>& ids) { return *this = TableIds(std::span<const std::uint32_t>(ids)); }

  const std::uint32_t* data() const noexcept { return data_; }
  std::size_t size() const noexcept { return size_; }
  bool empty() const noexcept { return size_ == 0; }
  const std::uint32_t* begin() const noexcept { return data_; }
  const std::uint32_t* end() const noexcept { return data_ + size_; }
  std::uint32_t operator[](std::size_t i) const noexcept { return data_[i]; }
  std::span<const std::uint32_t> view() const noexcept { return {data_, size_}; }
  std::vector<std::uint32_t> ToVector() const { return {begin(), end()}; }

  friend bool operator==(const TableIds& a, const TableIds& b) noexcept { return std::ranges::equal(a.view(), b.view()); }
  friend bool operator==(const TableIds& a, const std::vector<std::uint32_t>& b) noexcept {
    return std::ranges::equal(a.view(), b);
  }
  friend std::ostream& operator<<(std::ostream& out, const TableIds& ids) {
    out << '{';
    for (std::size_t i = 0; i < ids.size(); ++i) out << (i ? ", " : "") << ids[i];
    return out << '}';
  }

 private:
  void Own(std::span<const std::uint32_t> ids) {
    if (ids.empty()) return;
    auto* copy = new std::uint32_t[ids.size()];
    std::copy(ids.begin(), ids.end(), copy);
    data_ = copy;
    size_ = static_cast<std::uint32_t>(ids.size());
    owned_ = true;
  }
  void Release() noexcept {
    if (owned_) delete[] data_;
  }
  void Forget() noexcept {
    data_ = nullptr;
    size_ = 0;
    owned_ = false;
  }

  const std::uint32_t* data_ = nullptr;
  std::uint32_t size_ = 0;
  bool owned_ = false;
};

}  // namespace avg
