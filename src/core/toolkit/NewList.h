#pragma once
// A growable list of values of any kind (an element may be empty) whose
// operations each hold the list's own re-entrant lock, with getters that
// convert an element on the way out, and paging. Lists are shared by
// pointer: Create(list) of a NewList gives that very list.
//
// The getters throw std::out_of_range for an index outside the list and
// std::invalid_argument for an element they cannot convert (a text that is
// no number for GetInt).
#include <any>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace avg::Toolkit {

class NewList;
using NewListPtr = std::shared_ptr<NewList>;
// The untyped hash table an element may hold.
using ValueMap = std::map<std::string, std::any>;

class NewList {
 public:
  NewList() = default;
  NewList(const NewList&) = delete;
  NewList& operator=(const NewList&) = delete;

  static NewListPtr Create();
  static NewListPtr Create(std::vector<std::any> args);
  // `list` itself when given one; throws std::invalid_argument for none.
  static NewListPtr Create(const NewListPtr& list);

  NewList& Insert(std::any val);
  NewList& Insert(const std::vector<std::any>& args);
  bool Contains(const std::any& o) const;

  std::size_t Count() const;
  void Clear();
  void RemoveAt(std::size_t i);
  void Set(std::size_t i, std::any val);

  static std::any GetObject(const NewList& list, std::size_t i) { return list.GetObject(i); }
  std::any GetObject(std::size_t i) const;
  bool GetBool(std::size_t i) const;
  std::uint8_t GetByte(std::size_t i) const;
  std::int32_t GetInt(std::size_t i) const;
  // Any integer kind comes back as a double; a double unchanged.
  double GetLong(std::size_t i) const;
  double GetDouble(std::size_t i) const;
  std::string GetString(std::size_t i) const;
  // An empty element gives a new empty list; a list element itself; any
  // other element none.
  NewListPtr GetList(std::size_t i) const;
  NewListPtr GetNewList(std::size_t i) const { return GetList(i); }
  std::shared_ptr<ValueMap> GetMap(std::size_t i) const;

  // Pages of `pageSize`, the last holding what remains; throws for 0.
  int PageCount(int pageSize) const;
  // Elements from page x pageSize on, at most pageSize; empty outside.
  NewListPtr GetPage(int page, int pageSize) const;

  // The element's own text form ("2.5", "7", "true"); "" for an empty one.
  static std::string ToText(const std::any& value);
  static bool Equal(const std::any& a, const std::any& b);

 private:
  const std::any& At(std::size_t i) const;
  mutable std::recursive_mutex m_lock;
  std::vector<std::any> m_items;
};

}  // namespace avg::Toolkit
