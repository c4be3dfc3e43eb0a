/*
 * Checks that the text and id-list types of the tables read alike whether they own their memory or
 * borrow it from a TableTextStore. Each storage test builds one value both ways and runs the same
 * checks on both, then clears the store to show that copies made earlier stand on their own. The
 * length test also sends its strings through a hand-built table buffer and
 * DB_Manager::ConvertData, so decoded rows meet the same expectations. Order matters throughout:
 * copies are taken before the store is cleared, and borrowed values are not read after it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "src/assets/tables/DB_Manager.h"
#include "src/assets/tables/TableIds.h"
#include "src/assets/tables/TableText.h"
#include "tests/src/tables/TablesFixture.h"

namespace avg {
namespace {

TEST(TableTextTest, OwnedAndBorrowedTextsReadAlikeAndCopiesOwn) {
  TableTextStore store;
  store.Reserve(8);
  const std::string source = "a text longer than one store block would be if it were tiny";
  struct Case {
    const char* what;
    TableText text;
  };
  Case cases[] = {
      {"owned", TableText(source)},
      {"borrowed", store.Keep(source)},
  };
  for (Case& c : cases) {
    EXPECT_EQ(c.text, source) << c.what;
    EXPECT_EQ(c.text.size(), source.size()) << c.what;
    EXPECT_EQ(std::strlen(c.text.c_str()), source.size()) << c.what << ": NUL-terminated";
    EXPECT_NE(c.text.data(), source.data()) << c.what << ": never the caller's bytes";
    TableText copy = c.text;
    EXPECT_NE(copy.data(), c.text.data()) << c.what << ": a copy has its own bytes";
    EXPECT_EQ(copy, c.text) << c.what;
    // The address is noted before the move, because the moved-from text is empty afterwards. Both
    // cases end up emptied this way, so neither still refers to the store when it is cleared
    // below.
    const char* before = c.text.data();
    TableText moved = std::move(c.text);
    EXPECT_EQ(moved.data(), before) << c.what << ": a move keeps the bytes";
    EXPECT_TRUE(c.text.empty()) << c.what;
    EXPECT_STREQ(c.text.c_str(), "") << c.what;
  }
  TableText copy;
  {
    // A borrowed text goes before its store (a table's rows before its texts).
    TableText kept = store.Keep(source);
    copy = kept;
  }
  store.Clear();
  EXPECT_EQ(copy, source) << "a copy outlives the store";
}

TEST(TableTextTest, ComparesAssignsAndJoinsLikeAString) {
  TableText t;
  EXPECT_TRUE(t.empty());
  EXPECT_EQ(t, "");
  t = "bgm_title";
  EXPECT_EQ(t, "bgm_title");
  EXPECT_EQ(t, std::string("bgm_title"));
  EXPECT_EQ(t, std::string_view("bgm_title"));
  EXPECT_EQ(std::string("bgm_title"), t);
  EXPECT_NE(t, "bgm");
  // Order is by character: at index 4 't' comes before 'z'. A prefix sorts first, so "bgm" is less
  // than "bgm_title".
  EXPECT_LT(t, "bgm_z");
  EXPECT_GT(t, std::string("bgm"));
  EXPECT_EQ("<" + t + ">", "<bgm_title>");
  EXPECT_EQ(std::string("a/") + t, "a/bgm_title");
  std::string grown = "x";
  grown += t;
  EXPECT_EQ(grown, "xbgm_title");
  t = std::string("other");
  EXPECT_EQ(t.str(), "other");
  t = t;  // a self-assignment keeps the text
  EXPECT_EQ(t, "other");
  t = std::string_view("");
  EXPECT_TRUE(t.empty());
}

// A text's length is kept in one byte up to 127 and in five from 128 on:
// every length on either side reads back whole, kept, owned and decoded.
TEST(TableTextTest, TextsOfEveryLengthClassReadBackWhole) {
  const std::size_t lengths[] = {0, 1, 3, 4, 7, 8, 15, 16, 17, 31, 32, 33, 127, 128, 129, 200, 16384, 70000};
  TableTextStore store;
  std::vector<std::vector<tablestest::Column>> records;
  std::vector<std::string> sources;
  for (std::size_t length : lengths) {
    std::string source;
    // The length shifts the first letter and each step moves on by 7, so a shifted or mixed-up
    // text shows as a mismatch. Length 3 gives 3, 10 and 17, which is "dkr".
    for (std::size_t i = 0; i < length; ++i) source += static_cast<char>('a' + (i * 7 + length) % 26);
    sources.push_back(source);
    const TableText kept = store.Keep(source);
    const TableText owned(source);
    // Pointers are used so that the kept text itself is checked; a loop by value would test an
    // owning copy instead.
    for (const TableText* t : {&kept, &owned}) {
      EXPECT_EQ(t->size(), length);
      EXPECT_EQ(t->empty(), length == 0);
      EXPECT_EQ(*t, source) << length;
      EXPECT_EQ(t->c_str()[length], '\0') << length;
    }
  }
  // Ids run from 1, so the text at index i is looked up as row i + 1 below.
  std::uint32_t id = 1;
  for (const std::string& source : sources) records.push_back({tablestest::U32{id++}, source});
  T_DB<S_CommonText_DB> table;
  // The capture must exist before the conversion, since it records errors only while it lives.
  tablestest::ErrorCapture log;
  BinaryBuffer out;
  out.WriteInt(static_cast<std::int32_t>(records.size()));
  for (const auto& record : records)
    for (const auto& column : record) tablestest::Put(out, column);
  DB_Manager::ConvertData(table, out.StreamBuffer());
  EXPECT_TRUE(log.errors.empty());
  ASSERT_EQ(table.Count(), static_cast<int>(sources.size()));
  for (std::size_t i = 0; i < sources.size(); ++i) {
    const S_CommonText_DB* row = table.GetData(static_cast<std::uint32_t>(i + 1));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Text, sources[i]) << "length " << sources[i].size();
    EXPECT_EQ(row->Text.c_str()[sources[i].size()], '\0');
  }
}

TEST(TableTextTest, IdListsBorrowedFromAStoreOrOwnedCopyAlike) {
  TableTextStore store;
  TableIds borrowed;
  std::uint32_t* room = store.KeepIds(borrowed, 3);
  // The largest id and a 0 in last place show that the whole range is kept and that 0 does not end
  // the list.
  room[0] = 7;
  room[1] = 4294967295u;
  room[2] = 0;
  const std::vector<std::uint32_t> expected = {7, 4294967295u, 0};
  TableIds owned;
  owned = expected;
  for (const TableIds* ids : {&borrowed, &owned}) {
    EXPECT_EQ(*ids, expected);
    EXPECT_EQ(ids->ToVector(), expected);
    TableIds copy = *ids;
    EXPECT_NE(copy.data(), ids->data()) << "a copy has its own ids";
    EXPECT_EQ(copy, *ids);
  }
  TableIds copy = borrowed;
  const std::uint32_t* before = owned.data();
  TableIds moved = std::move(owned);
  EXPECT_EQ(moved.data(), before) << "a move keeps the ids";
  EXPECT_TRUE(owned.empty());
  store.Clear();
  EXPECT_EQ(copy, expected) << "a copy outlives the store";
  EXPECT_TRUE(TableIds().empty());
}

}  // namespace
}  // namespace avg
