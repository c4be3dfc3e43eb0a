#pragma once
// A data table: rows of one row class keyed by their id, kept in ascending
// id order, with one stored ordered walk. The first row of an id wins; a
// later row with the same id is logged and dropped. Lookups hand out
// pointers to the stored rows, which stay valid until that row is deleted or
// the table is cleared.
//
// Storage: the rows of one table file sit in one allocation sized once from
// the file's record count, their texts right after them (lent to the
// table's text store). A file whose ids ascend, the usual case, needs no
// index: the rows are the order, and a lookup goes straight to the row or
// searches the rows. Otherwise (ids out of order, rows added or deleted
// later) a sorted index of (id, row) answers lookups and gives the order.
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

  // Room for a fixed number of rows, made in place and never moved, and
  // after them `textBytes` bytes for their texts: one allocation.
  class RowBlock {
   public:
    explicit RowBlock(std::size_t capacity, std::size_t textBytes = 0)
        : memory_(static_cast<std::byte*>(::operator new(capacity * sizeof(T) + textBytes))),
          capacity_(capacity),
          textBytes_(textBytes) {}
    RowBlock(RowBlock&& other) noexcept
        : memory_(std::exchange(other.memory_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)),
          textBytes_(std::exchange(other.textBytes_, 0)) {}
    RowBlock(const RowBlock&) = delete;
    RowBlock& operator=(const RowBlock&) = delete;
    RowBlock& operator=(RowBlock&&) = delete;
    ~RowBlock() {
      if (!memory_) return;
      std::destroy_n(Rows(), size_);
      ::operator delete(memory_);
    }

    T* Rows() const { return reinterpret_cast<T*>(memory_); }
    char* TextRoom() const { return reinterpret_cast<char*>(memory_ + capacity_ * sizeof(T)); }
    std::size_t TextBytes() const { return textBytes_; }
    std::size_t Size() const { return size_; }
    std::size_t Room() const { return capacity_ - size_; }
    // A default row (its members' own initial values, nothing zeroed first).
    T* Make() {
      T* row = ::new (static_cast<void*>(Rows() + size_)) T;
      ++size_;
      return row;
    }
    T* Make(T&& from) {
      T* row = ::new (static_cast<void*>(Rows() + size_)) T(std::move(from));
      ++size_;
      return row;
    }
    // Only the row made last can be taken back.
    void Unmake(T* row) {
      if (size_ == 0 || row != Rows() + size_ - 1) return;
      --size_;
      std::destroy_at(row);
    }

   private:
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "rows sit at the start of a plain allocation");
    std::byte* memory_;
    std::size_t size_ = 0;
    std::size_t capacity_;
    std::size_t textBytes_;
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
      // Over index entries, or over the rows themselves when `rows` is set.
      iterator(const Entry* entry, const T* rows) : entry_(entry), row_(rows) {}
      value_type operator*() const {
        if (row_) return {row_->T::GetGUID(), *row_};
        return {entry_->id, *entry_->row};
      }
      value_type operator[](difference_type n) const { return *(*this + n); }
      iterator& operator++() { return *this += 1; }
      iterator operator++(int) {
        iterator was = *this;
        *this += 1;
        return was;
      }
      iterator& operator--() { return *this -= 1; }
      iterator operator--(int) {
        iterator was = *this;
        *this -= 1;
        return was;
      }
      iterator& operator+=(difference_type n) {
        if (row_) row_ += n;
        else entry_ += n;
        return *this;
      }
      iterator& operator-=(difference_type n) { return *this += -n; }
      friend iterator operator+(iterator it, difference_type n) { return it += n; }
      friend iterator operator+(difference_type n, iterator it) { return it += n; }
      friend iterator operator-(iterator it, difference_type n) { return it -= n; }
      friend difference_type operator-(iterator a, iterator b) {
        return a.row_ || b.row_ ? a.row_ - b.row_ : a.entry_ - b.entry_;
      }
      friend bool operator==(iterator a, iterator b) { return a.entry_ == b.entry_ && a.row_ == b.row_; }
      friend auto operator<=>(iterator a, iterator b) { return (a - b) <=> 0; }

     private:
      const Entry* entry_ = nullptr;
      const T* row_ = nullptr;
    };

    explicit RowRange(const T_DB& table) : table_(&table) {}
    iterator begin() const { return table_->At(0); }
    iterator end() const { return table_->At(table_->Size()); }
    std::size_t size() const { return table_->Size(); }
    bool empty() const { return table_->Size() == 0; }

   private:
    const T_DB* table_;
  };

  T_DB() = default;
  ~T_DB() override { Clear(); }
  // The index points into this table's own rows.
  T_DB(const T_DB&) = delete;
  T_DB& operator=(const T_DB&) = delete;

  const T* GetData(std::uint32_t id) const {
    const std::size_t at = Find(id);
    return at == kNone ? nullptr : RowAt(at);
  }
  bool ContainsKey(std::uint32_t id) const { return Find(id) != kNone; }

  void Clear() override {
    index_.clear();
    index_.shrink_to_fit();
    direct_ = 0;
    directRows_ = nullptr;
    // Later arrays go first: their rows may borrow texts from an earlier one.
    while (!blocks_.empty()) blocks_.pop_back();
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
    UseIndex();
    const std::uint32_t id = row.T::GetGUID();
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
    if (Find(id) == kNone) return false;
    UseIndex();
    const std::size_t pos = Find(id);
    index_.erase(index_.begin() + static_cast<std::ptrdiff_t>(pos));
    // A walk standing on the row goes on with the next one.
    if (m_walking && pos < walk_) --walk_;
    return true;
  }

  int Count() const { return static_cast<int>(Size()); }
  RowRange DataDictionary() const { return RowRange(*this); }

  // Starts the ordered walk before the smallest id; a second call restarts it.
  void ResetByOrder() {
    walk_ = 0;
    m_walking = true;
  }
  // The next row in ascending id order, or null when the walk is over (or
  // was never started).
  const T* GetDataByOrder() {
    if (!m_walking || walk_ >= Size()) {
      m_walking = false;
      return nullptr;
    }
    return RowAt(walk_++);
  }

  // Many rows added at once (a table file, a list): the rows are placed in
  // one array sized for at most `capacity` rows and filled in place, then
  // indexed together by Finish(), which applies the rules of Insert in the
  // rows' order (the first of an id wins, each later one is logged).
  // `textBytes` asks room for the rows' texts in the same allocation.
  class Batch {
   public:
    Batch(T_DB& table, std::size_t capacity, std::size_t textBytes = 0) : table_(table) {
      // Into an empty table, rows that arrive in ascending id order need no
      // index; the first one out of order starts it.
      direct_ = table_.Size() == 0;
      if (!direct_) table_.UseIndex();
      first_ = table_.index_.size();
      table_.Reserve(capacity, textBytes);
      if (direct_) rows_ = table_.blocks_.empty() ? nullptr : table_.blocks_.back().Rows() + table_.blocks_.back().Size();
      else table_.index_.reserve(first_ + capacity);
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
      if (direct_) {
        table_.direct_ = count_;
        table_.directRows_ = rows_;
        // A walk past the end stays past the end.
        if (table_.m_walking) table_.walk_ = count_;
        return;
      }
      table_.Merge(first_, sorted_);
    }

   private:
    void Close() {
      if (!open_) return;
      const std::uint32_t id = open_->T::GetGUID();
      if (direct_) {
        if (open_ == rows_ + count_ && (count_ == 0 || last_ < id)) [[likely]] {
          last_ = id;
          ++count_;
          open_ = nullptr;
          return;
        }
        // Out of order (or in a further array): index the rows so far.
        direct_ = false;
        Index& index = table_.index_;
        index.reserve(count_ + 1);
        for (std::size_t i = 0; i < count_; ++i)
          index.push_back(Entry{rows_[i].T::GetGUID(), static_cast<std::uint32_t>(i), rows_ + i});
      }
      Index& index = table_.index_;
      sorted_ = sorted_ && (index.empty() || index.back().id < id);
      index.push_back(Entry{id, static_cast<std::uint32_t>(index.size() - first_), open_});
      open_ = nullptr;
    }

    T_DB& table_;
    std::size_t first_ = 0;
    T* open_ = nullptr;
    bool direct_ = false;
    T* rows_ = nullptr;  // the rows of a batch without index
    std::size_t count_ = 0;
    std::uint32_t last_ = 0;
    bool sorted_ = true;
    bool done_ = false;
  };

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  std::size_t Size() const { return direct_ ? direct_ : index_.size(); }
  const T* RowAt(std::size_t at) const { return direct_ ? directRows_ + at : index_[at].row; }
  typename RowRange::iterator At(std::size_t at) const {
    if (direct_) return typename RowRange::iterator(nullptr, directRows_ + at);
    return typename RowRange::iterator(index_.data() + at, nullptr);
  }

  // The place in the order of the row with `id`, or kNone.
  std::size_t Find(std::uint32_t id) const {
    if (direct_) {
      const T* rows = directRows_;
      // Ids are mostly dense from the first: try the row's place at once.
      const std::uint32_t guess = id - rows[0].T::GetGUID();
      if (guess < direct_ && rows[guess].T::GetGUID() == id) return guess;
      const T* at = std::lower_bound(rows, rows + direct_, id,
                                     [](const T& row, std::uint32_t v) { return row.T::GetGUID() < v; });
      return at != rows + direct_ && at->T::GetGUID() == id ? static_cast<std::size_t>(at - rows) : kNone;
    }
    if (index_.empty()) return kNone;
    const std::uint32_t guess = id - index_.front().id;
    if (guess < index_.size() && index_[guess].id == id) return guess;
    auto at = std::lower_bound(index_.begin(), index_.end(), id, [](const Entry& e, std::uint32_t v) { return e.id < v; });
    return at != index_.end() && at->id == id ? static_cast<std::size_t>(at - index_.begin()) : kNone;
  }

  // Before the order changes: the rows without index get one.
  void UseIndex() {
    if (!direct_) return;
    index_.reserve(direct_ + 1);
    for (std::size_t i = 0; i < direct_; ++i)
      index_.push_back(Entry{directRows_[i].T::GetGUID(), 0, directRows_ + i});
    direct_ = 0;
    directRows_ = nullptr;
  }

  // Room for `count` more rows in the last array without moving any row;
  // a new array also takes `textBytes` for their texts.
  void Reserve(std::size_t count, std::size_t textBytes = 0) {
    if (count == 0) return;
    if (!blocks_.empty() && blocks_.back().Room() >= count) {
      texts_.Reserve(textBytes);
      return;
    }
    blocks_.emplace_back(count, textBytes);
    if (textBytes > 0) texts_.Lend(blocks_.back().TextRoom(), textBytes);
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

  // The texts go last: rows are destroyed before the blocks they borrow from.
  TableTextStore texts_;
  std::vector<RowBlock> blocks_;
  Index index_;  // ascending id; empty while the rows are the order
  std::size_t direct_ = 0;  // rows in order without index, from directRows_
  T* directRows_ = nullptr;
  std::size_t walk_ = 0;  // the next row of the walk, as a place in the index
  bool m_walking = false;
};

}  // namespace avg
