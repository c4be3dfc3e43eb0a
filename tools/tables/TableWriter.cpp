/*
 * Turns JSON rows into table bytes by running each row class's own Columns list against a visitor.
 * WithRowClass maps a file name to its row class, and WriteRows then writes the row count and
 * passes a fresh RowWriter to Columns for each row. The order of the calls made by Columns is
 * therefore the order of the bytes. NameLister takes the same calls but gathers names instead.
 * Failures inside a row are thrown, and WriteRows turns them into an error text and an empty
 * result.
 */
#include "tools/tables/TableWriter.h"

#include <limits>
#include <set>
#include <stdexcept>

#include "src/assets/loaders/BinaryBuffer.h"
#include "src/assets/tables/DBTableFiles.h"

namespace avgtables {
namespace {

using nlohmann::json;

// Thrown for a value that does not fit its column; WriteRows catches it and puts the row's index
// in front of the message.
struct RowError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Quoted(std::string_view name) { return "\"" + std::string(name) + "\""; }

// Writes one row object by a row class's column list.
class RowWriter {
 public:
  // Keeps references only, so the row and the buffer must outlive the writer. Each row needs its
  // own writer, because used_ gathers the keys taken from that row.
  RowWriter(const json& row, avg::BinaryBuffer& out) : row_(row), out_(out) {}

  // The second parameter is the row class's field, which a visitor that fills rows would set. Here
  // it is unnamed and ignored: the value comes from the JSON.
  void U32(std::string_view name, std::uint32_t&) { out_.WriteUInt(UInt(Value(name), name)); }
  void I32(std::string_view name, std::int32_t&) { out_.WriteInt(Int(Value(name), name)); }
  void F32(std::string_view name, float&) { out_.WriteFloat(Float(Value(name), name)); }
  void Str(std::string_view name, avg::TableText&) {
    const json& v = Value(name);
    if (!v.is_string()) throw RowError("column " + Quoted(name) + " takes a text");
    out_.WriteString(v.get_ref<const std::string&>());
  }
  template <typename E>
  void Enum(std::string_view name, E&) {
    // Stored as a signed 32-bit integer; the source gives the number, and a text is refused by
    // Int.
    out_.WriteInt(Int(Value(name), name));
  }
  void Bool(std::string_view name, bool&) {
    const json& v = Value(name);
    // true becomes 1 and false 0, while an integer is written unchanged, so 2 stays 2.
    out_.WriteInt(v.is_boolean() ? (v.get<bool>() ? 1 : 0) : Int(v, name));
  }
  // The scale and the zero rule are ignored because the source already holds the stored integer. A
  // fraction such as 1.5 is refused by Int.
  void Scaled(std::string_view name, float&, float, avg::ScaledZero = avg::ScaledZero::Keep) {
    out_.WriteInt(Int(Value(name), name));
  }
  void Tenths(std::string_view name, std::int32_t&) { out_.WriteInt(Int(Value(name), name)); }
  void IntText(std::string_view name, avg::TableText&) { out_.WriteInt(Int(Value(name), name)); }
  // Two fields share one stored float, so a single value is written.
  void F32Both(std::string_view name, float&, float&) { out_.WriteFloat(Float(Value(name), name)); }
  void CountedU32(std::string_view countName, std::int32_t&, std::string_view listName, avg::TableIds&) {
    const std::int32_t count = Int(Value(countName), countName);
    // A negative count expects no ids, just like zero, but is still written as given.
    const std::size_t expected = count > 0 ? static_cast<std::size_t>(count) : 0;
    const json* list = Find(listName);
    // The list may be left out only when no ids are expected: a count of -1 without a list writes
    // just -1.
    if (!list && expected == 0) {
      out_.WriteInt(count);
      return;
    }
    // The length must match because the file holds no other mark of where the ids end. A count of
    // 2 with [7, 9] writes 2, 7, 9.
    if (!list || !list->is_array() || list->size() != expected)
      throw RowError("column " + Quoted(listName) + " must list " + Quoted(countName) + " ids");
    out_.WriteInt(count);
    for (const json& id : *list) out_.WriteUInt(UInt(id, listName));
  }

  // Keys of the row that no column took.
  std::vector<std::string> Unused() const {
    // Only meaningful once Columns has run, since Find marks the keys as columns ask for them.
    std::vector<std::string> out;
    for (const auto& [key, value] : row_.items())
      if (!used_.count(key)) out.push_back(key);
    return out;
  }

 private:
  const json* Find(std::string_view name) {
    auto it = row_.find(std::string(name));
    if (it == row_.end()) return nullptr;
    // Marking the key here covers required columns and optional lists alike, as Value also goes
    // through Find.
    used_.insert(std::string(name));
    return &*it;
  }
  const json& Value(std::string_view name) {
    const json* v = Find(name);
    if (!v) throw RowError("column " + Quoted(name) + " is missing");
    return *v;
  }
  static std::int32_t Int(const json& v, std::string_view name) {
    // The range is checked in 64 bits before narrowing: 2147483647 passes and 2147483648 throws
    // instead of wrapping. A number written as 3.0 is a float to the JSON library and is refused
    // too.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max())
      return static_cast<std::int32_t>(v.get<std::uint64_t>());
    if (v.is_number_integer() && !v.is_number_unsigned()) {
      const std::int64_t n = v.get<std::int64_t>();
      if (n >= std::numeric_limits<std::int32_t>::min() && n <= std::numeric_limits<std::int32_t>::max())
        return static_cast<std::int32_t>(n);
    }
    throw RowError("column " + Quoted(name) + " takes a 32-bit signed integer");
  }
  static std::uint32_t UInt(const json& v, std::string_view name) {
    if (v.is_number_integer()) {
      // The signed branch tests for a negative value first, so -1 is refused rather than becoming
      // 4294967295.
      if (v.is_number_unsigned() ? v.get<std::uint64_t>() <= std::numeric_limits<std::uint32_t>::max()
                                 : v.get<std::int64_t>() >= 0 &&
                                       v.get<std::int64_t>() <= std::numeric_limits<std::uint32_t>::max())
        return static_cast<std::uint32_t>(v.get<std::uint64_t>());
    }
    throw RowError("column " + Quoted(name) + " takes a 32-bit unsigned integer");
  }
  static float Float(const json& v, std::string_view name) {
    // Integers are accepted as well, so 3 is stored as 3.0.
    if (!v.is_number()) throw RowError("column " + Quoted(name) + " takes a number");
    return v.get<float>();
  }

  const json& row_;
  avg::BinaryBuffer& out_;
  std::set<std::string> used_;
};

// Collects the column names of a row class.
struct NameLister {
  // The method names must match those of RowWriter, since Columns is instantiated with either
  // visitor. A new column kind needs a method in both.
  std::vector<std::string> names;
  void Add(std::string_view n) { names.emplace_back(n); }
  template <typename... A>
  void U32(std::string_view n, A&&...) { Add(n); }
  template <typename... A>
  void I32(std::string_view n, A&&...) { Add(n); }
  template <typename... A>
  void F32(std::string_view n, A&&...) { Add(n); }
  template <typename... A>
  void Str(std::string_view n, A&&...) { Add(n); }
  template <typename... A>
  void Enum(std::string_view n, A&&...) { Add(n); }
  template <typename... A>
  void Bool(std::string_view n, A&&...) { Add(n); }
  template <typename... A>
  void Scaled(std::string_view n, A&&...) { Add(n); }
  template <typename... A>
  void Tenths(std::string_view n, A&&...) { Add(n); }
  template <typename... A>
  void IntText(std::string_view n, A&&...) { Add(n); }
  template <typename... A>
  void F32Both(std::string_view n, A&&...) { Add(n); }
  // Spelled out rather than taking a pack, because the list's name must be added after the
  // count's.
  void CountedU32(std::string_view count, std::int32_t&, std::string_view list, avg::TableIds&) {
    Add(count);
    Add(list);
  }
};

template <typename Row>
std::optional<Bytes> WriteRows(const json& rows, std::string& error) {
  if (!rows.is_array()) {
    error = "a table source is an array of rows";
    return std::nullopt;
  }
  // The count is stored as a signed 32-bit integer, so a larger size would not survive the cast
  // below.
  if (rows.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
    error = "too many rows";
    return std::nullopt;
  }
  avg::BinaryBuffer out;
  out.WriteInt(static_cast<std::int32_t>(rows.size()));
  // Counts from zero and advances only after a row is complete, so a fault in the third row is
  // reported as "row 2".
  std::size_t index = 0;
  try {
    for (const json& row : rows) {
      if (!row.is_object()) throw RowError("a row is an object of columns");
      RowWriter writer(row, out);
      // A default-made row serves only to reach its column list; the writer neither reads nor
      // fills its fields.
      Row columns;
      columns.Columns(writer);
      // Must follow Columns, before which every key would count as unused. Refusing leftovers
      // turns a misspelt key into an error.
      if (auto unused = writer.Unused(); !unused.empty()) throw RowError("unknown column " + Quoted(unused.front()));
      ++index;
    }
  } catch (const std::exception& e) {
    // Also catches the JSON library's own exceptions. The partly filled buffer is dropped, so no
    // incomplete table is returned.
    error = "row " + std::to_string(index) + ": " + e.what();
    return std::nullopt;
  }
  return out.TakeBytes();
}

// Calls f.template operator()<Row>() for the row class of `fileName`; false when there is none.
template <typename F>
bool WithRowClass(std::string_view fileName, F&& f) {
  // Besides being the result, this keeps f from running again after the first match.
  bool found = false;
  avg::ForEachTableFile([&]<typename Row>() {
    if (!found && avg::TableFileName<Row> == fileName) {
      found = true;
      f.template operator()<Row>();
    }
  });
  return found;
}

}  // namespace

std::vector<std::string_view> TableFileNames() { return {avg::kTableFiles.begin(), avg::kTableFiles.end()}; }

bool IsTableFile(std::string_view fileName) {
  // The empty lambda does nothing with the row class; only the result of the lookup matters.
  return WithRowClass(fileName, []<typename>() {});
}

std::optional<Bytes> WriteTable(std::string_view fileName, const json& rows, std::string& error) {
  std::optional<Bytes> out;
  // When the name is known, WriteRows has set the error itself if it failed, so the message below
  // is only for an unknown name.
  if (!WithRowClass(fileName, [&]<typename Row>() { out = WriteRows<Row>(rows, error); }))
    error = "no table is named \"" + std::string(fileName) + "\"";
  return out;
}

std::vector<std::string> ColumnNames(std::string_view fileName) {
  NameLister lister;
  // The lookup's result is not needed: without a match the lister stays empty.
  WithRowClass(fileName, [&]<typename Row>() {
    Row row;
    row.Columns(lister);
  });
  return lister.names;
}

}  // namespace avgtables
