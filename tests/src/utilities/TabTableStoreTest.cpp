/*
 * Checks how KGameSettings turns tab texts into typed rows. A row class declares its fields under
 * column names, and the store fills them, keeps the rows per class and finds them by id. The tests
 * use two row classes to cover conversions, ids, duplicate events, lazy loading and refused input.
 * They share one store instance, which the fixture resets before and after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "src/core/Debuger.h"
#include "src/core/tabs/KGameSettings.h"
#include "src/core/tabs/KTabFile.h"

namespace avg {
namespace {

// Declares one field for each kind of value the store can read. The members parsed and extra are
// left undeclared, so only the two overrides below set them.
class ItemInfo : public TabRow<ItemInfo> {
 public:
  int Price = 0;
  std::int64_t Big = 0;
  std::string Name;
  float Weight = 0;
  bool Rare = false;
  double Ratio = 0;
  std::uint32_t Stock = 0;
  std::optional<std::regex> Pattern;
  std::vector<std::string> Tags;
  std::vector<int> Levels;
  std::vector<std::vector<std::string>> Pairs;
  std::vector<std::vector<int>> Ranges;
  // Declared and given a cell in the table, yet expected to keep this default after the load.
  std::string _Hidden = "kept";
  int parsed = 0;
  std::string extra;

  // The base class call comes first so that the fields of the base are declared too. The names
  // must match the header cells.
  void DeclareFields(TabFields& f) override {
    CBaseInfo::DeclareFields(f);
    f.Add("Price", &Price);
    f.Add("Big", &Big);
    f.Add("Name", &Name);
    f.Add("Weight", &Weight);
    f.Add("Rare", &Rare);
    f.Add("Ratio", &Ratio);
    f.Add("Stock", &Stock);
    f.Add("Pattern", &Pattern);
    f.Add("Tags", &Tags);
    f.Add("Levels", &Levels);
    f.Add("Pairs", &Pairs);
    f.Add("Ranges", &Ranges);
    f.Add("_Hidden", &_Hidden);
  }
  void Parse() override { ++parsed; }
  // Reads a column that has no declared field, straight from the row.
  void CustomReadLine(const KTabFile& tab, int row) override { extra = tab.GetString(row, std::string_view("Extra")); }
};

class NoteInfo : public TabRow<NoteInfo> {
 public:
  std::string Text;
  char Unknown = 'x';  // no reader for this type
  void DeclareFields(TabFields& f) override {
    CBaseInfo::DeclareFields(f);
    f.Add("Text", &Text);
    f.Add("Unknown", &Unknown);
  }
};

std::string Table(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

class TabStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { KGameSettings::Reset(); }
  void TearDown() override { KGameSettings::Reset(); }
  // Bound when the fixture is built, before SetUp runs, so it relies on Reset keeping the same
  // instance.
  KGameSettings& store = KGameSettings::Instance();
};

TEST_F(TabStoreTest, FillsEveryFieldKindByName) {
  // The first row holds the awkward cells: an id with leading zeros, a fraction for an int, a
  // backslash and n for a line break, -1 for an unsigned field, and lists with blanks and empty
  // pieces. The second row leaves most cells empty.
  store.LoadTab<ItemInfo>({Table({
      "Id\tPrice\tBig\tName\tWeight\tRare\tRatio\tStock\tPattern\tTags\tLevels\tPairs\tRanges\t_Hidden\tExtra",
      "string\tint\tlong\tstring\tfloat\tbool\tdouble\tuint\tregex\tlist\tlist\tlist\tlist\tstring\tstring",
      "007\t2.9\t5\tline\\nnext\t1.5\t1\t0.25\t-1\tab+c\t a | b ||c \t1|2| 3\ta-b:c|d|\t1-2.7|x:-\tnope\tmore",
      "8\t\t\t\t\ttrue\t\t4\t\t\t\t\t\t\t",
  })});
  // The id cell "007" was normalised to "7", so the number 7 finds it.
  ItemInfo* a = store.GetInfo<ItemInfo>(7);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Id, "7");
  EXPECT_EQ(a->Price, 2);
  EXPECT_EQ(a->Big, 5);
  EXPECT_EQ(a->Name, "line\nnext");
  EXPECT_FLOAT_EQ(a->Weight, 1.5f);
  EXPECT_TRUE(a->Rare);
  EXPECT_DOUBLE_EQ(a->Ratio, 0.25);
  EXPECT_EQ(a->Stock, 0u);
  ASSERT_TRUE(a->Pattern.has_value());
  EXPECT_TRUE(std::regex_match("abbbc", *a->Pattern));
  // Pieces are trimmed and empty ones dropped: " a | b ||c " gives three tags.
  EXPECT_EQ(a->Tags, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(a->Levels, (std::vector<int>{1, 2, 3}));
  // The bar splits groups, and both the hyphen and the colon split inside a group. Here the empty
  // piece after the last bar is kept as a group with one empty text.
  EXPECT_EQ(a->Pairs, (std::vector<std::vector<std::string>>{{"a", "b", "c"}, {"d"}, {""}}));
  // "1-2.7" gives 1 and 2, and "x:-" splits into x and two empty pieces, which become three zeros.
  EXPECT_EQ(a->Ranges, (std::vector<std::vector<int>>{{1, 2}, {0, 0, 0}}));
  EXPECT_EQ(a->_Hidden, "kept");
  EXPECT_EQ(a->extra, "more");
  EXPECT_EQ(a->parsed, 1);

  ItemInfo* b = store.GetInfo<ItemInfo>("8");
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->Rare);  // the word true is no number
  EXPECT_EQ(b->Stock, 4u);
  EXPECT_FALSE(b->Pattern.has_value());
  EXPECT_TRUE(b->Tags.empty());
  EXPECT_TRUE(b->Pairs.empty());
  // An empty cell gives no groups at all, unlike the trailing bar in the first row.
  EXPECT_TRUE(b->Ranges.empty());
  EXPECT_EQ(a->ToString(), "ItemInfo-7");
  EXPECT_EQ(a->IntId(), 7);
}

TEST_F(TabStoreTest, IdsNormaliseAndDuplicatesRaiseTheEvent) {
  std::vector<std::string> seen;
  int handler = 0;
  struct Case {
    const char* name;
    std::vector<std::string> rows;
    std::vector<std::string> events;
    std::string text;  // the text of the one row with id 7
    std::size_t count;
  };
  // The event compares ids as written: "7" twice raises it with row 2, while "07" after "7" raises
  // nothing. Both leave one row with the later text. A blank line becomes a row of its own, so the
  // count is 2.
  const Case cases[] = {
      {"same id twice", {"7\tfirst", "7\tsecond"}, {"NoteInfo:2:7"}, "second", 1},
      {"7 and 07", {"7\tfirst", "07\tsecond"}, {}, "second", 1},
      {"blank line", {"7\tfirst", ""}, {}, "first", 2},
  };
  for (const Case& c : cases) {
    KGameSettings::Reset();
    // The returned number is what removes the handler again.
    handler = KGameSettings::AddFoundDuplicatedIdEvent(
        [&](const Type& type, int row, const std::string& id) { seen.push_back(type.Name() + ":" + std::to_string(row) + ":" + id); });
    // The list is shared by the cases, so events of the case before must go.
    seen.clear();
    std::vector<std::string> lines = {"Id\tText", "string\tstring"};
    lines.insert(lines.end(), c.rows.begin(), c.rows.end());
    KGameSettings::Instance().LoadTab<NoteInfo>({Table(lines)});
    EXPECT_EQ(seen, c.events) << c.name;
    NoteInfo* row = KGameSettings::Instance().GetInfo<NoteInfo>("7");
    ASSERT_NE(row, nullptr) << c.name;
    EXPECT_EQ(row->Text, c.text) << c.name;
    EXPECT_EQ(KGameSettings::Instance().GetInfos<NoteInfo>()->size(), c.count) << c.name;
  }
  KGameSettings::RemoveFoundDuplicatedIdEvent(handler);
}

TEST_F(TabStoreTest, UnknownFieldTypesAreResetAndMissingColumnsKeepTheirValue) {
  // There is no Text column, so Text keeps its default. Unknown has a column but no reader, so its
  // 'x' is replaced by zero.
  store.LoadTab<NoteInfo>({Table({"Id\tUnknown", "string\tchar", "1\tz"})});
  NoteInfo* row = store.GetInfo<NoteInfo>(1);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Unknown, '\0');
  EXPECT_EQ(row->Text, "");
  // The field list is the first table's: a later table's Text column is not read.
  store.LoadTab<NoteInfo>({Table({"Id\tText", "string\tstring", "2\thello"})});
  EXPECT_EQ(store.GetInfo<NoteInfo>(2)->Text, "");
}

TEST_F(TabStoreTest, LazyTextsLoadOnFirstLookupOnce) {
  int reads = 0;
  // The text is given as a function, and registering it must not call it.
  store.LazyLoadTab(TabRowClass::Of<NoteInfo>(), {[&] {
                      ++reads;
                      return Table({"Id\tText", "string\tstring", "5\tfive"});
                    }});
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(store.GetInfo<NoteInfo>(5, true)->Text, "five");
  // The table is loaded by now, so an id that is not in it gives null without a second read.
  EXPECT_EQ(store.GetInfo<NoteInfo>(6, true), nullptr);
  EXPECT_EQ(reads, 1);
  auto filtered = store.GetInfos<NoteInfo>([](const NoteInfo& n) { return n.Text == "none"; });
  // A filter without matches gives an empty list. No value at all would mean that the class has no
  // table.
  ASSERT_TRUE(filtered.has_value());
  EXPECT_TRUE(filtered->empty());
  EXPECT_EQ(reads, 1);
}

TEST_F(TabStoreTest, MissingTablesAndNonRowClassesAreRefused) {
  EXPECT_EQ(store.GetInfo<ItemInfo>(1, false), nullptr);
  EXPECT_FALSE(store.GetInfos<ItemInfo>().has_value());
  // The class is refused even though no texts are given.
  EXPECT_THROW(store.LoadTab(TabRowClass::Of<std::string>(), {}), AssertFailed);
  // A text without its header lines loads nothing, and a class that had no
  // table gets none.
  EXPECT_THROW(store.LoadTab<NoteInfo>({"Id\tText"}), AssertFailed);
  EXPECT_EQ(store.TableOf(Type::Of<NoteInfo>()), nullptr);
}

TEST_F(TabStoreTest, AnIntListPieceThatIsNoIntegerFailsTheLoad) {
  // The piece x in "1|x" makes the load throw, whereas a group list such as Ranges turns it into
  // zero.
  EXPECT_THROW(store.LoadTab<ItemInfo>({Table({"Id\tLevels", "string\tlist", "1\t1|x"})}), std::invalid_argument);
  // A failed first load leaves no table behind.
  EXPECT_EQ(store.TableOf(Type::Of<ItemInfo>()), nullptr);
}

TEST_F(TabStoreTest, IntIdOfANonNumericIdIsZero) {
  store.LoadTab<NoteInfo>({Table({"Id\tText", "string\tstring", "abc\tx"})});
  NoteInfo* row = store.GetInfo<NoteInfo>("abc");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->IntId(), 0);
  row->Id = "12";
  // The number was worked out while the id was "abc", so the new id has no effect until the cache
  // is cleared.
  EXPECT_EQ(row->IntId(), 0);  // cached
  row->ClearCache();
  EXPECT_EQ(row->IntId(), 12);
  auto copy = row->Clone();
  EXPECT_EQ(copy->Id, "12");
}

}  // namespace
}  // namespace avg
