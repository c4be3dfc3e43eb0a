#pragma once
// A data table: rows of one row class keyed by their id, kept in ascending
// id order, with one stored ordered walk. The first row of an id wins; a
// later row with the same id is logged and dropped. Lookups hand out
// pointers to the stored rows, which stay valid until that row is deleted.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Format.h"
#include "src/assets/tables/I_DBDict.h"
#include "src/core/Log.h"

namespace avg {

template <typename T>
class T_DB : public I_DBDict {
 public:
  using Container = std::map<std::uint32_t, T>;

  T_DB() = default;
  // The stored walk points into this table's own rows.
  T_DB(const T_DB&) = delete;
  T_DB& operator=(const T_DB&) = delete;

  const T* GetData(std::uint32_t id) const {
    auto it = m_ContainerObject.find(id);
    return it == m_ContainerObject.end() ? nullptr : &it->second;
  }
  bool ContainsKey(std::uint32_t id) const { return m_ContainerObject.count(id) != 0; }

  void Clear() override {
    m_ContainerObject.clear();
    m_walking = false;
  }

  // A missing row (nullopt) is ignored without a message.
  virtual void AddData(std::optional<T> row) {
    if (row) Insert(std::move(*row));
  }
  // The table reader's path: no optional wrapper. False for a duplicate id.
  bool Insert(T&& row) {
    const std::uint32_t id = row.GetGUID();
    // Files are mostly in ascending id order: append at the end then.
    if (m_ContainerObject.empty() || m_ContainerObject.rbegin()->first < id) {
      m_ContainerObject.emplace_hint(m_ContainerObject.end(), id, std::move(row));
      return true;
    }
    if (!m_ContainerObject.try_emplace(id, std::move(row)).second) {
      Log::Plain::Error(engine::Format("{0} found the same key:{1}", T::ClassName, id));
      return false;
    }
    return true;
  }
  void AddDataFromList(std::vector<T> rows) {
    for (T& row : rows) Insert(std::move(row));
  }

  bool DeleteData(std::uint32_t id) {
    auto it = m_ContainerObject.find(id);
    if (it == m_ContainerObject.end()) return false;
    // A walk standing on the row goes on with the next one.
    if (m_walking && m_userIter == it) ++m_userIter;
    m_ContainerObject.erase(it);
    return true;
  }

  int Count() const { return static_cast<int>(m_ContainerObject.size()); }
  const Container& DataDictionary() const { return m_ContainerObject; }

  // Starts the ordered walk before the smallest id; a second call restarts it.
  void ResetByOrder() {
    m_userIter = m_ContainerObject.begin();
    m_walking = true;
  }
  // The next row in ascending id order, or null when the walk is over (or
  // was never started).
  const T* GetDataByOrder() {
    if (!m_walking || m_userIter == m_ContainerObject.end()) {
      m_walking = false;
      return nullptr;
    }
    return &(m_userIter++)->second;
  }

 private:
  Container m_ContainerObject;
  typename Container::iterator m_userIter = m_ContainerObject.end();
  bool m_walking = false;
};

}  // namespace avg
