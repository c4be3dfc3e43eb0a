#pragma once
// The base of a row class filled from a tab table: its fields are matched by
// name against the table's column headers. A row class declares its readable
// fields, in declaration order, in DeclareFields (base fields first: call the
// base's DeclareFields before adding its own):
//
//   class ItemInfo : public CBaseInfo {
//    public:
//     int Price = 0;
//     std::vector<std::string> Tags;
//     void DeclareFields(TabFields& f) override {
//       CBaseInfo::DeclareFields(f);
//       f.Add("Price", &Price);
//       f.Add("Tags", &Tags);
//     }
//   };
//
// Names that begin with "_" are never read. The list of fields a class reads
// is built from the first table that fills it and kept for the run.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "src/core/Type.h"

namespace avg {

class KTabFile;

// The field kinds a row can read, and a catch-all for any other type, which
// is logged ("未知类型: {0}") and reset to its empty value.
class TabFields {
 public:
  enum class Kind {
    Int,
    Int64,
    String,
    Float,
    Bool,
    Double,
    UInt,
    Regex,
    StringList,
    IntList,
    StringListList,
    IntListList,
    Unknown,
  };
  struct Field {
    std::string name;
    Kind kind = Kind::Unknown;
    void* target = nullptr;
    std::function<void()> reset;  // Unknown only
  };

  void Add(std::string name, int* f) { Put(std::move(name), Kind::Int, f); }
  void Add(std::string name, std::int64_t* f) { Put(std::move(name), Kind::Int64, f); }
  void Add(std::string name, std::string* f) { Put(std::move(name), Kind::String, f); }
  void Add(std::string name, float* f) { Put(std::move(name), Kind::Float, f); }
  void Add(std::string name, bool* f) { Put(std::move(name), Kind::Bool, f); }
  void Add(std::string name, double* f) { Put(std::move(name), Kind::Double, f); }
  void Add(std::string name, std::uint32_t* f) { Put(std::move(name), Kind::UInt, f); }
  void Add(std::string name, std::optional<std::regex>* f) { Put(std::move(name), Kind::Regex, f); }
  void Add(std::string name, std::vector<std::string>* f) { Put(std::move(name), Kind::StringList, f); }
  void Add(std::string name, std::vector<int>* f) { Put(std::move(name), Kind::IntList, f); }
  void Add(std::string name, std::vector<std::vector<std::string>>* f) {
    Put(std::move(name), Kind::StringListList, f);
  }
  void Add(std::string name, std::vector<std::vector<int>>* f) { Put(std::move(name), Kind::IntListList, f); }
  template <typename T>
  void Add(std::string name, T* f) {
    fields_.push_back({std::move(name), Kind::Unknown, f, [f] { *f = T{}; }});
  }

  const std::vector<Field>& Fields() const { return fields_; }

 private:
  void Put(std::string name, Kind kind, void* target) { fields_.push_back({std::move(name), kind, target, {}}); }
  std::vector<Field> fields_;
};

class CBaseInfo {
 public:
  CBaseInfo() = default;
  CBaseInfo(const CBaseInfo&) = default;
  CBaseInfo& operator=(const CBaseInfo&) = default;
  virtual ~CBaseInfo() = default;

  // "{0}-{1}" with the row class and Id.
  virtual std::string ToString() const;
  // A shallow copy.
  virtual std::unique_ptr<CBaseInfo> Clone() const = 0;
  // Forgets the cached numeric id.
  virtual void ClearCache() { _CacheIntId.reset(); }
  // A row class's own post-processing after a row was read.
  virtual void Parse() {}
  // A row class reads extra columns here.
  virtual void CustomReadLine(const KTabFile& /*tabFile*/, int /*row*/) {}
  // The readable fields in declaration order; the base declares Id.
  virtual void DeclareFields(TabFields& fields) { fields.Add("Id", &Id); }

  // Id as an int, parsed on first use; an id that is no integer logs
  // "錯誤解析Int Id - {0}" and reads 0. Cached until ClearCache.
  int IntId();

  // Fills `target` from one row of `tabFile`.
  static void ReadFromTab(const Type& type, CBaseInfo& target, const KTabFile& tabFile, int row);
  // The field lists built so far, by row class (tests).
  static const std::unordered_map<std::type_index, std::vector<std::size_t>>& CacheTypeFields();
  // Forgets them (the run ended).
  static void ClearTypeFieldCache();

  // The numeric form of an id text: an integer (optional sign, blanks
  // around) becomes its decimal text ("007" is "7"); other ids stay.
  static std::string NormaliseId(std::string_view id);

  std::string Id;

 private:
  std::optional<int> _CacheIntId;
};

// The clone every row class needs, written once: class Row : public TabRow<Row>.
template <typename Derived>
class TabRow : public CBaseInfo {
 public:
  std::unique_ptr<CBaseInfo> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

}  // namespace avg
