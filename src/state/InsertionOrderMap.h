#pragma once
// A map that enumerates in insertion order. Setting a present key keeps its
// place; a key added after removals takes the place of the most recently
// removed entry, so a list rebuilt from it keeps the order players saw
// things appear in (and a saved stage replays in that order).
//
// Lookups go through an index map; the entries live in a vector of slots,
// emptied slots kept for reuse, so walking the map touches no tree.
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace avg {

template <typename K, typename V>
class InsertionOrderMap {
  using Slot = std::optional<std::pair<K, V>>;
  using Slots = std::vector<Slot>;

 public:
  using value_type = std::pair<K, V>;

  // Walks the entries in order, passing over emptied slots.
  template <bool Const>
  class Iterator {
    using SlotIt = std::conditional_t<Const, typename Slots::const_iterator, typename Slots::iterator>;

   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::pair<K, V>;
    using difference_type = std::ptrdiff_t;
    using pointer = std::conditional_t<Const, const value_type*, value_type*>;
    using reference = std::conditional_t<Const, const value_type&, value_type&>;

    Iterator() = default;
    Iterator(SlotIt at, SlotIt end) : at_(at), end_(end) { Skip(); }
    reference operator*() const { return **at_; }
    pointer operator->() const { return &**at_; }
    Iterator& operator++() {
      ++at_;
      Skip();
      return *this;
    }
    Iterator operator++(int) {
      Iterator old = *this;
      ++*this;
      return old;
    }
    bool operator==(const Iterator& other) const { return at_ == other.at_; }

   private:
    void Skip() {
      while (at_ != end_ && !*at_) ++at_;
    }
    SlotIt at_{};
    SlotIt end_{};
  };
  using iterator = Iterator<false>;
  using const_iterator = Iterator<true>;

  // Stores the value under the key, replacing any earlier one in its place.
  void Set(const K& key, V value) {
    if (auto it = m_index.find(key); it != m_index.end()) {
      m_slots[it->second]->second = std::move(value);
      return;
    }
    std::size_t slot;
    if (!m_free.empty()) {
      slot = m_free.back();
      m_free.pop_back();
      m_slots[slot].emplace(key, std::move(value));
    } else {
      slot = m_slots.size();
      m_slots.emplace_back(std::in_place, key, std::move(value));
    }
    m_index.emplace(key, slot);
  }
  // Whether the key was present.
  bool Remove(const K& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return false;
    m_slots[it->second].reset();
    m_free.push_back(it->second);
    m_index.erase(it);
    return true;
  }
  V* Find(const K& key) {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_slots[it->second]->second;
  }
  const V* Find(const K& key) const {
    auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : &m_slots[it->second]->second;
  }
  bool Contains(const K& key) const { return m_index.find(key) != m_index.end(); }
  std::size_t Size() const { return m_index.size(); }
  bool Empty() const { return m_index.empty(); }
  void Clear() {
    m_slots.clear();
    m_free.clear();
    m_index.clear();
  }
  // fn(key, value) for every entry in order.
  template <typename Fn>
  void ForEach(Fn&& fn) const {
    for (const auto& slot : m_slots)
      if (slot) fn(slot->first, slot->second);
  }

  // The standard-library spellings, so the map reads like one.
  iterator begin() { return iterator(m_slots.begin(), m_slots.end()); }
  iterator end() { return iterator(m_slots.end(), m_slots.end()); }
  const_iterator begin() const { return const_iterator(m_slots.cbegin(), m_slots.cend()); }
  const_iterator end() const { return const_iterator(m_slots.cend(), m_slots.cend()); }
  iterator find(const K& key) {
    auto it = m_index.find(key);
    if (it == m_index.end()) return end();
    return iterator(m_slots.begin() + static_cast<std::ptrdiff_t>(it->second), m_slots.end());
  }
  const_iterator find(const K& key) const {
    auto it = m_index.find(key);
    if (it == m_index.end()) return end();
    return const_iterator(m_slots.cbegin() + static_cast<std::ptrdiff_t>(it->second), m_slots.cend());
  }
  std::size_t size() const { return Size(); }
  bool empty() const { return Empty(); }

 private:
  Slots m_slots;
  std::vector<std::size_t> m_free;  // emptied slots, the latest last
  std::map<K, std::size_t> m_index;
};

}  // namespace avg
