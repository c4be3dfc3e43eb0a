#pragma once
// A data table: rows of one row class keyed by their id, kept in ascending
// id order, with one stored ordered walk. The first row of an id wins; a
// later row with the same id is logged and dropped. Lookups hand out
// pointers to the stored rows, which stay valid until that row is deleted or
// the table is cleared.
//
// Storage: the rows of one table file sit in one array, sized once from the
// file's record count, and their texts in the table's text store; a sorted
// index of (id, row) answers lookups by binary search and gives the order.
// Rows never move once stored: a row added later goes into a further array,
// and a deleted row only leaves the index.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/Format.h"
#include "src/assets/tables/I_DBDict.h"
#include "src/assets/tables/TableText.h"
#include "src/core/Log.h"

namespace avg {

template <typename T>
class T_DB : public I_DBDict {
  struct Entry {
    std::uint32_t id;
    std::uint32_t order;  // arrival order among the rows of one batch
    T* row;
  };
  using Index = std::vector<Entry>;

  // Room for a fixed number of rows, made in place and never moved.
  class RowBlock {
   public:
    explicit RowBlock(std::size_t capacity) : rows_(std::allocator<T>().allocate(capacity)), capacity_(capacity) {}
    RowBlock(RowBlock&& other) noexcept
        : rows_(std::exchange(other.rows_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;
    RowBlock& operator=(RowBlock&&) = delete;
    ~RowBlock() {
      if (!rows_) return;
      std::destroy_n(rows_, size_);
      std::allocator<T>().deallocate(rows_, capacity_);
    }

    std::size_t Size() const { return size_; }
    std::size_t Room() const { return capacity_ - size_; }
    // A default row (its members' own initial values, nothing zeroed first).
    T* Make() {
      T* row = ::new (static_cast<void*>(rows_ + size_)) T;
      ++size_;
      return row;
    }
    T* Make(T&& from) {
      T* row = ::new (static_cast<void*>(rows_ + size_)) T(std::move(from));
      ++size_;
      return row;
    }
    // Only the row made last can be taken back.
    void Unmake(T* row) {
      if (size_ == 0 || row != rows_ + size_ - 1) return;
      --size_;
      std::destroy_at(row);
    }

   private:
    T* rows_;
    std::size_t size_ = 0;
    std::size_t capacity_;
  };

 public:
  // The rows in ascending id order; each element reads as (id, row), as in
  // `for (const auto& [id, row] : table.DataDictionary())`.
  class RowRange {
   public:
    class iterator {
     public:
      // Elements are made on reading (an id and a reference to the row).
      using iterator_category = std::input_iterator_tag;
      using iterator_concept = std::random_access_iterator_tag;
      using value_type = std::pair<const std::uint32_t, const T&>;
      using difference_type = std::ptrdiff_t;
      using reference = value_type;
      using pointer = void;

      iterator() = default;
      explicit iterator(const Entry* at) : at_(at) {}
      value_type operator*() const { return {at_->id, *at_->row}; }
      value_type operator[](difference_type n) const { return *(*this + n); }
      iterator& operator++() {
        ++at_;
        return *this;
      }
      iterator operator++(int) { return iterator(at_++); }
      iterator& operator--() {
        --at_;
        return *this;
      }
      iterator operator--(int) { return iterator(at_--); }
      iterator& operator+=(difference_type n) {
        at_ += n;
        return *this;
      }
      iterator& operator-=(difference_type n) {
        at_ -= n;
        return *this;
      }
      friend iterator operator+(iterator it, difference_type n) { return it += n; }
      friend iterator operator+(difference_type n, iterator it) { return it += n; }
      friend iterator operator-(iterator it, difference_type n) { return it -= n; }
      friend difference_type operator-(iterator a, iterator b) { return a.at_ - b.at_; }
      friend bool operator==(iterator a, iterator b) { return a.at_ == b.at_; }
      friend auto operator<=>(iterator a, iterator b) { return a.at_ <=> b.at_; }

     private:
      const Entry* at_ = nullptr;
    };

    explicit RowRange(const Index& index) : index_(&index) {}
    iterator begin() const { return iterator(index_->data()); }
    iterator end() const { return iterator(index_->data() + index_->size()); }
    std::size_t size() const { return index_->size(); }
    bool empty() const { return index_->empty(); }

   private:
    const Index* index_;
  };

  T_DB() = default;
  // The index points into this table's own rows.
  T_DB(const T_DB&) = delete;
  T_DB& operator=(const T_DB&) = delete;

  const T* GetData(std::uint32_t id) const {
    const Entry* e = Find(id);
    return e ? e->row : nullptr;
  }
  bool ContainsKey(std::uint32_t id) const { return Find(id) != nullptr; }

  void Clear() override {
    index_.clear();
    index_.shrink_to_fit();
    blocks_.clear();
    texts_.Clear();
    walk_ = 0;
    m_walking = false;
  }

  // A missing row (nullopt) is ignored without a message.
  virtual void AddData(std::optional<T> row) {
    if (row) Insert(std::move(*row));
  }
  // One row added: false for a duplicate id (logged, the row dropped).
  bool Insert(T&& row) {
    const std::uint32_t id = row.GetGUID();
    // Rows mostly come in ascending id order: append at the end then.
    auto at = index_.end();
    if (!index_.empty() && index_.back().id >= id) {
      at = std::lower_bound(index_.begin(), index_.end(), id, [](const Entry& e, std::uint32_t v) { return e.id < v; });
      if (at->id == id) {
        LogDuplicate(id);
        return false;
      }
    }
    const auto pos = static_cast<std::size_t>(at - index_.begin());
    T* stored = Place(std::move(row));
    index_.insert(index_.begin() + static_cast<std::ptrdiff_t>(pos), Entry{id, 0, stored});
    // The walk keeps standing on the row it stood on (or past the end).
    if (m_walking && pos <= walk_) ++walk_;
    return true;
  }
  void AddDataFromList(std::vector<T> rows) {
    Batch batch(*this, rows.size());
    for (T& row : rows) batch.Add() = std::move(row);
    batch.Finish();
  }

  bool DeleteData(std::uint32_t id) {
    const Entry* e = Find(id);
    if (!e) return false;
    const auto pos = static_cast<std::size_t>(e - index_.data());
    index_.erase(index_.begin() + static_cast<std::ptrdiff_t>(pos));
    // A walk standing on the row goes on with the next one.
    if (m_walking && pos < walk_) --walk_;
    return true;
  }

  int Count() const { return static_cast<int>(index_.size()); }
  RowRange DataDictionary() const { return RowRange(index_); }

  // Starts the ordered walk before the smallest id; a second call restarts it.
  void ResetByOrder() {
    walk_ = 0;
    m_walking = true;
  }
  // The next row in ascending id order, or null when the walk is over (or
  // was never started).
  const T* GetDataByOrder() {
    if (!m_walking || walk_ >= index_.size()) {
      m_walking = false;
      return nullptr;
    }
    return index_[walk_++].row;
  }

  // Many rows added at once (a table file, a list): the rows are placed in
  // one array sized for at most `capacity` rows and filled in place, then
  // indexed together by Finish(), which applies the rules of Insert in the
  // rows' order (the first of an id wins, each later one is logged).
  class Batch {
   public:
    Batch(T_DB& table, std::size_t capacity) : table_(table), first_(table.index_.size()) {
      table_.Reserve(capacity);
      table_.index_.reserve(first_ + capacity);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() { Finish(); }

    // The table's text store, for texts the rows borrow.
    TableTextStore& Texts() { return table_.texts_; }
    // A fresh row at the end of the batch, to be filled before the next call.
    T& Add() {
      Close();
      open_ = table_.PlaceNew();
      return *open_;
    }
    // Forgets the row Add() gave last (it did not read whole).
    void DropLast() {
      if (!open_) return;
      table_.Unplace(open_);
      open_ = nullptr;
    }
    // Indexes the rows. Called by the destructor if not before.
    void Finish() {
      if (done_) return;
      Close();
      done_ = true;
      table_.Merge(first_, sorted_);
    }

   private:
    void Close() {
      if (!open_) return;
      const std::uint32_t id = open_->T::GetGUID();
      Index& index = table_.index_;
      sorted_ = sorted_ && (index.empty() || index.back().id < id);
      index.push_back(Entry{id, static_cast<std::uint32_t>(index.size() - first_), open_});
      open_ = nullptr;
    }

    T_DB& table_;
    std::size_t first_;
    T* open_ = nullptr;
    bool sorted_ = true;
    bool done_ = false;
  };

 private:
  const Entry* Find(std::uint32_t id) const {
    if (index_.empty()) return nullptr;
    // Ids are mostly dense from the first: try the row's place at once.
    const std::uint32_t guess = id - index_.front().id;
    if (guess < index_.size() && index_[guess].id == id) return &index_[guess];
    auto at = std::lower_bound(index_.begin(), index_.end(), id, [](const Entry& e, std::uint32_t v) { return e.id < v; });
    return at != index_.end() && at->id == id ? &*at : nullptr;
  }

  // Room for `count` more rows in the last array without moving any row.
  void Reserve(std::size_t count) {
    if (count == 0) return;
    if (!blocks_.empty() && blocks_.back().Room() >= count) return;
    blocks_.emplace_back(count);
  }
  void MakeRoom() {
    if (!blocks_.empty() && blocks_.back().Room() > 0) [[likely]]
      return;
    // Grows by about the rows held so far, so single adds stay cheap.
    std::size_t held = 0;
    for (const RowBlock& b : blocks_) held += b.Size();
    Reserve(std::max<std::size_t>(8, held));
  }
  T* Place(T&& row) {
    MakeRoom();
    return blocks_.back().Make(std::move(row));
  }
  T* PlaceNew() {
    MakeRoom();
    return blocks_.back().Make();
  }
  void Unplace(T* row) {
    if (!blocks_.empty()) blocks_.back().Unmake(row);
  }

  // Indexes the batch rows index_[first, end) (in arrival order) among the
  // rows before them.
  void Merge(std::size_t first, bool sorted) {
    if (sorted) {
      // The usual file: every id above the ones before it. A walk past the
      // end stays past the end.
      if (m_walking && walk_ >= first) walk_ = index_.size();
      return;
    }
    const auto mid = index_.begin() + static_cast<std::ptrdiff_t>(first);
    std::sort(mid, index_.end(), [](const Entry& a, const Entry& b) {
      return a.id != b.id ? a.id < b.id : a.order < b.order;
    });
    // Drop the batch rows whose id is already held or came earlier in the
    // batch, then log them in arrival order.
    std::vector<Entry> dropped;
    auto out = mid;
    for (auto it = mid; it != index_.end(); ++it) {
      const bool seen = (out != mid && (out - 1)->id == it->id) ||
                        std::binary_search(index_.begin(), mid, *it,
                                           [](const Entry& a, const Entry& b) { return a.id < b.id; });
      if (seen) dropped.push_back(*it);
      else *out++ = *it;
    }
    std::sort(dropped.begin(), dropped.end(), [](const Entry& a, const Entry& b) { return a.order < b.order; });
    for (const Entry& e : dropped) LogDuplicate(e.id);
    const auto added = static_cast<std::size_t>(out - mid);
    index_.erase(out, index_.end());

    // The walk keeps standing on the row it stood on.
    std::size_t walkShift = 0;
    if (m_walking && walk_ < first) {
      const std::uint32_t at = index_[walk_].id;
      walkShift = static_cast<std::size_t>(
          std::lower_bound(mid, index_.end(), at, [](const Entry& e, std::uint32_t v) { return e.id < v; }) - mid);
    } else if (m_walking) {
      walkShift = added;  // a walk past the end stays past the end
    }
    std::inplace_merge(index_.begin(), index_.begin() + static_cast<std::ptrdiff_t>(first), index_.end(),
                       [](const Entry& a, const Entry& b) { return a.id < b.id; });
    walk_ += walkShift;
  }

  static void LogDuplicate(std::uint32_t id) {
    Log::Plain::Error(engine::Format("{0} found the same key:{1}", T::ClassName, id));
  }

  std::vector<RowBlock> blocks_;
  Index index_;  // ascending id
  TableTextStore texts_;
  std::size_t walk_ = 0;  // the next row of the walk, as a place in the index
  bool m_walking = false;
};

}  // namespace avg
