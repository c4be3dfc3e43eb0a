/*
 * Checks the keyed table that holds decoded rows. Byte files, many of them deliberately damaged,
 * go through DB_Manager::ConvertData into a T_DB, and the tests look at the result by id lookup,
 * by the ordered walk and by the (id, row) range, which must agree. The walk is state kept inside
 * the table: ResetByOrder starts it, GetDataByOrder advances it, and adding or deleting rows must
 * not upset it. ErrorCapture collects the messages logged meanwhile, so each rule about bad input
 * is checked together with what it reports.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "src/assets/tables/DB_Manager.h"
#include "tests/src/tables/TablesFixture.h"

namespace avg {
namespace {

using namespace tablestest;

// Common-text rows: an id and a text.
std::vector<Column> TextRow(std::uint32_t id, std::string text) { return {U32{id}, std::move(text)}; }

// Resets the table's one walk and runs it to its end, so a walk the caller had under way is lost
// and the next GetDataByOrder gives null.
std::vector<std::uint32_t> WalkIds(T_DB<S_CommonText_DB>& table) {
  std::vector<std::uint32_t> ids;
  table.ResetByOrder();
  while (const S_CommonText_DB* row = table.GetDataByOrder()) ids.push_back(row->Id);
  return ids;
}

TEST(TableStoreTest, RowsAreKeyedByIdAndWalkedInAscendingOrder) {
  T_DB<S_CommonText_DB> table;
  ErrorCapture log;
  // The ids come as 7, 2, 19, 3, so an ascending walk cannot simply be the file order.
  DB_Manager::ConvertData(table, Table({TextRow(7, "seven"), TextRow(2, "two"), TextRow(19, ""), TextRow(3, "three")}));
  EXPECT_TRUE(log.errors.empty());
  ASSERT_EQ(table.Count(), 4);
  EXPECT_EQ(WalkIds(table), (std::vector<std::uint32_t>{2, 3, 7, 19}));
  ASSERT_NE(table.GetData(7), nullptr);
  EXPECT_EQ(table.GetData(7)->Text, "seven");
  ASSERT_NE(table.GetData(19), nullptr);
  EXPECT_EQ(table.GetData(19)->Text, "") << "a length byte 00 is the empty string";
  EXPECT_EQ(table.GetData(5), nullptr);
  EXPECT_TRUE(table.ContainsKey(3));
  EXPECT_FALSE(table.ContainsKey(4));

  // The walk restarts on a second reset and ends with null, then stays ended.
  table.ResetByOrder();
  // One step is taken first, so that the four ids below show that the reset inside WalkIds really
  // goes back to the start.
  EXPECT_EQ(table.GetDataByOrder()->Id, 2u);
  EXPECT_EQ(WalkIds(table).size(), 4u);
  // Relies on the walk that WalkIds has just run to its end.
  EXPECT_EQ(table.GetDataByOrder(), nullptr);
}

TEST(TableStoreTest, DuplicateIdKeepsTheFirstRowAndLogsOnce) {
  T_DB<S_CommonText_DB> table;
  ErrorCapture log;
  // Id 1 comes again as the third of four records. The count must be 3, with the row behind the
  // duplicate still read.
  DB_Manager::ConvertData(table, Table({TextRow(1, "first"), TextRow(4, "four"), TextRow(1, "second"), TextRow(5, "five")}));
  EXPECT_EQ(table.Count(), 3);
  EXPECT_EQ(table.GetData(1)->Text, "first");
  EXPECT_EQ(table.GetData(5)->Text, "five") << "decoding goes on after the duplicate";
  ASSERT_EQ(log.errors.size(), 1u);
  EXPECT_NE(log.errors[0].find("S_CommonText_DB found the same key:1"), std::string::npos) << log.errors[0];

  // The same rule for rows added one by one; a missing row is ignored silently.
  table.AddData(std::nullopt);
  // Id 4 is already held, so this add is refused and logs the second message. The total of two
  // also shows that the nullopt before it logged nothing.
  S_CommonText_DB again;
  again.Id = 4;
  again.Text = "again";
  table.AddData(again);
  EXPECT_EQ(table.GetData(4)->Text, "four");
  EXPECT_EQ(log.errors.size(), 2u);
}

// A zero or negative count is a valid way to say "no rows": bytes after it are neither read nor
// reported. A file without a single byte is treated alike, whereas one that ends inside its count
// is damage and belongs to the next test.
TEST(TableStoreTest, EmptyOrCountlessFilesGiveNoRowsAndNoMessage) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  const std::vector<Case> cases = {
      {"zero-length file", {}},
      {"count 0", Table(0, {})},
      {"count 0 with bytes after it", Table(0, {TextRow(1, "ignored")})},
      {"negative count", Table(-3, {TextRow(1, "ignored")})},
  };
  for (const Case& c : cases) {
    T_DB<S_CommonText_DB> table;
    ErrorCapture log;
    DB_Manager::ConvertData(table, c.bytes);
    EXPECT_EQ(table.Count(), 0) << c.what;
    EXPECT_TRUE(log.errors.empty()) << c.what;
    table.ResetByOrder();
    EXPECT_EQ(table.GetDataByOrder(), nullptr) << c.what;
  }
}

// Rows read before the damage stay usable, and one message is logged per damaged file. Bytes after
// the last counted record are not damage, since the count decides where reading stops.
TEST(TableStoreTest, DamagedFilesKeepTheRowsBeforeTheDamageAndLog) {
  // The file is 30 bytes long: 4 for the count, 8 each for "one" and "two" (id, length byte, three
  // letters) and 10 for "three". The cuts below are measured against this layout.
  const Bytes good = Table({TextRow(1, "one"), TextRow(2, "two"), TextRow(3, "three")});
  auto cut = [&](std::size_t dropped) { return Bytes(good.begin(), good.end() - static_cast<std::ptrdiff_t>(dropped)); };
  auto withTail = [](Bytes head, Bytes tail) {
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
  };
  struct Case {
    const char* what;
    Bytes bytes;
    int rows;
    bool logged;
  };
  // Two cases damage the length prefix, which holds seven bits per byte with the top bit meaning
  // "more follows". Five bytes of 0x80 still ask for a sixth, beyond what a 32-bit length can
  // need; FF FF FF FF 0F decodes to -1. Dropping 2 bytes from the whole file leaves three of the
  // five letters of "three", so only two rows remain.
  const std::vector<Case> cases = {
      {"whole file", good, 3, false},
      {"extra bytes after the last record", withTail(good, {0xDE, 0xAD, 0xBE, 0xEF, 0x01}), 3, false},
      {"count larger than the records present", Table(5, {TextRow(1, "one"), TextRow(2, "two")}), 2, true},
      {"string cut inside its bytes", cut(2), 2, true},
      {"record cut inside its id", Bytes(good.begin(), good.begin() + 4 + 8 + 8 + 2), 2, true},
      {"count cut short", Bytes(good.begin(), good.begin() + 3), 0, true},
      {"length prefix longer than five bytes",
       withTail(Table(2, {TextRow(1, "one")}), {9, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x01, 'x'}), 1, true},
      {"negative string length",
       withTail(Table(3, {TextRow(1, "one"), TextRow(2, "two")}), {9, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}), 2, true},
  };
  for (const Case& c : cases) {
    T_DB<S_CommonText_DB> table;
    ErrorCapture log;
    Bytes exact(c.bytes);  // exact size: a read past it is caught by the sanitizer
    DB_Manager::ConvertData(table, exact);
    EXPECT_EQ(table.Count(), c.rows) << c.what;
    EXPECT_EQ(static_cast<int>(log.errors.size()), c.logged ? 1 : 0) << c.what;
    // The good records carry the ids 1, 2, 3 in file order, so this proves that the rows kept are
    // the leading ones and not just the right number.
    for (int id = 1; id <= c.rows; ++id) EXPECT_NE(table.GetData(static_cast<std::uint32_t>(id)), nullptr) << c.what;
  }
}

// ConvertData only ever adds to a table. To replace its content, Clear has to be called first.
TEST(TableStoreTest, ConvertingAgainAddsWithoutClearing) {
  T_DB<S_CommonText_DB> table;
  DB_Manager::ConvertData(table, Table({TextRow(1, "one")}));
  DB_Manager::ConvertData(table, Table({TextRow(2, "two")}));
  EXPECT_EQ(table.Count(), 2);
  table.Clear();
  EXPECT_EQ(table.Count(), 0);
}

// A file whose ids ascend is read without an index; lookups, the walk and
// the (id, row) range behave the same, before and after a row is added.
TEST(TableStoreTest, AscendingSparseIdsAreFoundAndWalkedBeforeAndAfterAnAdd) {
  T_DB<S_CommonText_DB> table;
  DB_Manager::ConvertData(table, Table({TextRow(3, "c"), TextRow(10, "j"), TextRow(11, "k"), TextRow(4000, "z")}));
  // The first pass checks the table as read from the file and ends by adding id 7; the second
  // repeats the same checks on the table changed in this way.
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint32_t id : {3u, 10u, 11u, 4000u}) {
      ASSERT_NE(table.GetData(id), nullptr) << id << " pass " << pass;
      EXPECT_EQ(table.GetData(id)->Id, id);
    }
    // The absent ids lie below the first row, inside the gaps, next to the last row and at the top
    // of the unsigned range, where a search by position could step out of bounds.
    for (std::uint32_t id : {0u, 2u, 4u, 12u, 3999u, 4001u, 4294967295u})
      EXPECT_EQ(table.GetData(id), nullptr) << id << " pass " << pass;
    std::vector<std::uint32_t> ids;
    for (const auto& [id, row] : table.DataDictionary()) {
      EXPECT_EQ(id, row.Id);
      ids.push_back(id);
    }
    const auto range = table.DataDictionary();
    // The iterators can be subtracted, and their distance must match size(), so callers may use
    // either.
    EXPECT_EQ(static_cast<std::size_t>(range.end() - range.begin()), range.size());
    EXPECT_EQ(ids, WalkIds(table));
    if (pass == 0) {
      EXPECT_EQ(ids, (std::vector<std::uint32_t>{3, 10, 11, 4000}));
      S_CommonText_DB added;
      added.Id = 7;
      added.Text = "g";
      table.AddData(std::move(added));
      // Id 7 sorts in ahead of id 10, yet looking up 10 must still find its own row.
      EXPECT_EQ(table.GetData(10)->Text, "j") << "rows stay where they were";
    } else {
      EXPECT_EQ(ids, (std::vector<std::uint32_t>{3, 7, 10, 11, 4000}));
    }
  }
}

TEST(TableStoreTest, DeleteKeepsTheWalkOnTrack) {
  T_DB<S_CommonText_DB> table;
  DB_Manager::ConvertData(table, Table({TextRow(1, "a"), TextRow(2, "b"), TextRow(3, "c")}));
  table.ResetByOrder();
  EXPECT_EQ(table.GetDataByOrder()->Id, 1u);
  // After returning id 1 the walk already stands on the row it will return next. Deleting that row
  // has to move it on to id 3, or the next step would use a row that is gone.
  EXPECT_TRUE(table.DeleteData(2));  // the row the walk stands on
  // The second attempt finds no such id and returns false.
  EXPECT_FALSE(table.DeleteData(2));
  const S_CommonText_DB* next = table.GetDataByOrder();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->Id, 3u);
  EXPECT_EQ(table.GetDataByOrder(), nullptr);
  EXPECT_EQ(table.Count(), 2);

  T_DB<S_CommonText_DB> never;
  EXPECT_EQ(never.GetDataByOrder(), nullptr) << "a walk that was never started gives nothing";
}

// Files out of id order, duplicates, damage and rows already held, in one
// table of cases: the rows kept (id and text, in walk order) and the error
// lines in the order they are logged.
TEST(TableStoreTest, DuplicatesAndDamageKeepTheFirstRowsAndLogInFileOrder) {
  // The expected errors are parts of messages, compared position by position, so a case fixes
  // their number and order as well as their wording.
  struct Case {
    const char* what;
    std::vector<Bytes> files;  // converted one after the other into one table
    std::vector<std::pair<std::uint32_t, std::string>> rows;
    std::vector<std::string> errors;  // a part of each line, in order
  };
  const Bytes cutRecord = [] {
    Bytes b = Table({TextRow(1, "one"), TextRow(2, "two"), TextRow(1, "again"), TextRow(3, "three"), TextRow(4, "four")});
    // Dropping three bytes leaves one letter of "four" while its length byte still says 4.
    b.resize(b.size() - 3);  // the last record loses the end of its text
    return b;
  }();
  const std::vector<Case> cases = {
      {"descending ids", {Table({TextRow(9, "nine"), TextRow(5, "five"), TextRow(2, "two")})},
       {{2, "two"}, {5, "five"}, {9, "nine"}}, {}},
      {"duplicates out of order",
       {Table({TextRow(5, "a"), TextRow(3, "b"), TextRow(5, "c"), TextRow(1, "d"), TextRow(3, "e"), TextRow(3, "f")})},
       {{1, "d"}, {3, "b"}, {5, "a"}},
       {"found the same key:5", "found the same key:3", "found the same key:3"}},
      {"a duplicate, then a record cut short",
       {cutRecord},
       {{1, "one"}, {2, "two"}, {3, "three"}},
       {"found the same key:1", "record 4 of 5 is damaged (the data ends inside it); 4 records read"}},
      {"the second file repeats ids of the first",
       {Table({TextRow(2, "old two"), TextRow(4, "old four")}),
        Table({TextRow(4, "new four"), TextRow(1, "new one"), TextRow(2, "new two"), TextRow(6, "new six")})},
       {{1, "new one"}, {2, "old two"}, {4, "old four"}, {6, "new six"}},
       {"found the same key:4", "found the same key:2"}},
      {"the second file only adds higher ids",
       {Table({TextRow(1, "a")}), Table({TextRow(2, "b"), TextRow(3, "c")})},
       {{1, "a"}, {2, "b"}, {3, "c"}}, {}},
      {"a count far beyond the bytes", {Table(0x7FFFFFFF, {TextRow(1, "only")})}, {{1, "only"}},
       {"record 1 of 2147483647 is damaged"}},
  };
  for (const Case& c : cases) {
    T_DB<S_CommonText_DB> table;
    ErrorCapture log;
    for (const Bytes& file : c.files) DB_Manager::ConvertData(table, file);
    std::vector<std::pair<std::uint32_t, std::string>> rows;
    table.ResetByOrder();
    while (const S_CommonText_DB* row = table.GetDataByOrder()) {
      rows.emplace_back(row->Id, row->Text.str());
      // The lookup must return the very same row object as the walk, not merely an equal one.
      EXPECT_EQ(table.GetData(row->Id), row) << c.what;
    }
    EXPECT_EQ(rows, c.rows) << c.what;
    EXPECT_EQ(table.Count(), static_cast<int>(c.rows.size())) << c.what;
    std::vector<std::pair<std::uint32_t, std::string>> listed;
    for (const auto& [id, row] : table.DataDictionary()) listed.emplace_back(id, row.Text.str());
    EXPECT_EQ(listed, c.rows) << c.what;
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // i.
    ASSERT_EQ(log.errors.size(), c.errors.size()) << c.what;
    for (std::size_t i = 0; i < c.errors.size(); ++i)
      EXPECT_NE(log.errors[i].find(c.errors[i]), std::string::npos) << c.what << ": " << log.errors[i];
  }
}

// Runs the same 3000 rows in ascending and in descending file order, and both must end in the same
// table. The count is far above that of the other tests, so that ordering and text storage are
// exercised at size.
TEST(TableStoreTest, ALargeFileInAnyOrderReadsEveryRow) {
  constexpr std::uint32_t kRows = 3000;
  for (bool descending : {false, true}) {
    BinaryBuffer out;
    out.WriteInt(static_cast<std::int32_t>(kRows));
    for (std::uint32_t i = 0; i < kRows; ++i) {
      // Ascending runs from 1 to 3000, descending from 3000 to 1. Doubled in the next line, the
      // stored ids are the even numbers from 2 to 6000.
      const std::uint32_t id = descending ? kRows - i : i + 1;
      out.WriteUInt(id * 2);  // gaps between the ids
      out.WriteString("a common text long enough to leave the small-string buffer " + std::to_string(id));
    }
    const Bytes bytes = out.TakeBytes();
    T_DB<S_CommonText_DB> table;
    ErrorCapture log;
    DB_Manager::ConvertData(table, bytes);
    EXPECT_TRUE(log.errors.empty());
    ASSERT_EQ(table.Count(), static_cast<int>(kRows)) << descending;
    for (std::uint32_t id = 1; id <= kRows; ++id) {
      const S_CommonText_DB* row = table.GetData(id * 2);
      ASSERT_NE(row, nullptr) << id;
      EXPECT_EQ(row->Text, "a common text long enough to leave the small-string buffer " + std::to_string(id));
      // Odd ids were not written, so each of these probes falls between two rows, and the last
      // one, 6001, behind the final row.
      EXPECT_EQ(table.GetData(id * 2 + 1), nullptr) << id;
    }
    // Zero can serve as the start value because the smallest id is 2. Strictly growing ids also
    // rule out a row listed twice.
    std::uint32_t last = 0;
    for (const auto& [id, row] : table.DataDictionary()) {
      EXPECT_GT(id, last);
      EXPECT_EQ(row.Id, id);
      last = id;
    }
  }
}

// The walk's position is the row it will return next, not the one it returned last. A row added
// below that position is passed over, and one added above it is met in its turn.
TEST(TableStoreTest, AddsDuringAWalkKeepItOnTheRowItStandsOn) {
  T_DB<S_CommonText_DB> table;
  DB_Manager::ConvertData(table, Table({TextRow(10, "a"), TextRow(30, "b"), TextRow(50, "c")}));
  table.ResetByOrder();
  EXPECT_EQ(table.GetDataByOrder()->Id, 10u);
  S_CommonText_DB row;
  row.Id = 20;  // behind the walk: not walked
  // A copy is handed over, so row can be given another id and used again.
  ASSERT_TRUE(table.Insert(S_CommonText_DB(row)));
  row.Id = 40;  // ahead of the walk: walked
  ASSERT_TRUE(table.Insert(S_CommonText_DB(row)));
  EXPECT_EQ(table.GetDataByOrder()->Id, 30u);
  row.Id = 35;  // a list: 35 lands behind the walk (now on 40), 45 ahead
  S_CommonText_DB ahead = row;
  ahead.Id = 45;
  // After 30 was returned the next row is 40, so 35 is passed over although it is higher than the
  // last id returned. 45 is still ahead and comes between 40 and 50.
  table.AddDataFromList({row, ahead});
  EXPECT_EQ(table.GetDataByOrder()->Id, 40u);
  EXPECT_EQ(table.GetDataByOrder()->Id, 45u);
  EXPECT_EQ(table.GetDataByOrder()->Id, 50u);
  // At the end the walk stays ended, whatever comes after.
  row.Id = 60;
  // Id 60 is higher than every row walked, but reaching the end is final until the next reset.
  ASSERT_TRUE(table.Insert(S_CommonText_DB(row)));
  EXPECT_EQ(table.GetDataByOrder(), nullptr);
  // Three rows from the file, 20 and 40, then 35 and 45 from the list, and 60: those passed over
  // by the walk are stored all the same.
  EXPECT_EQ(table.Count(), 8);
}

// Callers may hold a row pointer while the table grows or loses other rows. It is good until that
// row is removed, so what must last beyond Clear has to be copied.
TEST(TableStoreTest, StoredRowsStayPutAndCopiesOwnTheirTexts) {
  T_DB<S_CommonText_DB> table;
  DB_Manager::ConvertData(table, Table({TextRow(1, "the first row's text, longer than a small string"), TextRow(2, "b")}));
  const S_CommonText_DB* first = table.GetData(1);
  ASSERT_NE(first, nullptr);
  // Taken before the table grows and is cleared. Its text is too long for a small-string buffer,
  // so a copy that merely shared the table's storage would show at the end.
  S_CommonText_DB copy = *first;
  // Many single adds and a second file grow the table in further arrays.
  for (std::uint32_t id = 100; id < 400; ++id) {
    S_CommonText_DB row;
    row.Id = id;
    row.Text = std::string("added ") + std::to_string(id);
    table.AddData(row);
  }
  // Id 3 falls between rows already held and 500 behind them, so the second file both fills a gap
  // and extends the table.
  DB_Manager::ConvertData(table, Table({TextRow(3, "c"), TextRow(500, "d")}));
  EXPECT_EQ(table.GetData(1), first) << "a stored row does not move";
  EXPECT_EQ(first->Text, "the first row's text, longer than a small string");
  EXPECT_EQ(table.GetData(250)->Text, "added 250");
  EXPECT_EQ(table.GetData(500)->Text, "d");
  EXPECT_TRUE(table.DeleteData(2));
  EXPECT_EQ(table.GetData(1), first) << "nor does deleting another row move it";
  table.Clear();
  // Reads the copy only; the pointer first is not used for its content once the rows are cleared.
  EXPECT_EQ(copy.Text, "the first row's text, longer than a small string") << "a copy outlives the table's rows";
  EXPECT_EQ(table.GetData(1), nullptr);
  // A cleared table takes new files.
  DB_Manager::ConvertData(table, Table({TextRow(1, "again")}));
  EXPECT_EQ(table.GetData(1)->Text, "again");
}

TEST(TableStoreTest, ManagerHoldsTwentyFourLoadedTablesAndAnEmptyFlagTable) {
  DB_Manager db;
  // The manager counts its loaded tables only: the flag table exists as a member but has no file
  // in the list and is not part of the 24.
  EXPECT_EQ(db.DBCount(), 24);
  EXPECT_EQ(db.GameFlagDB.Count(), 0);
  for (std::uint32_t id : {0u, 1u, 42u, 0xFFFFFFFFu}) EXPECT_EQ(db.GameFlagDB.GetData(id), nullptr);
  std::vector<std::string_view> files;
  ForEachTableFile([&]<typename Row>() { files.push_back(TableFileName<Row>); });
  // Spelled out by hand instead of being derived from the list under test, so that a moved,
  // missing or renamed entry shows as a difference.
  const std::vector<std::string_view> loadOrder = {
      "roledata",          "rolestatedata",       "effectresourcesdata",     "roleemotiondata",
      "imagedata",         "sounddata",           "voicedata",               "selectrole",
      "cidian",            "dictionarytypedata",  "appreciatemusicdata",     "appreciatemoviedata",
      "appreciatecgtypedata", "appreciatecgdata", "settingdefaultdata",      "movieresourcedata",
      "cutindata",         "uitextdata",          "cidianhighlighttext",     "selkduishilufeelingdata",
      "selkduishiluroleicondata", "marchingselkchapterdata", "marchingselkchapterdetaildata", "saveinfodata"};
  EXPECT_EQ(files, loadOrder);
  // Compares addresses, because Table<Row>() has to give the public member itself: a row loaded
  // through one must be visible through the other. The two feeling tables have similar names and
  // are easily swapped.
  EXPECT_EQ(&db.Table<S_FeelingSelk_DB>(), &db.FeelingSelkDB);
  EXPECT_EQ(&db.Table<S_FeelingSelkRole_DB>(), &db.FeelingSelkRoleDB);
  EXPECT_EQ(&db.Table<S_CommonText_DB>(), &db.CommonTextDB);
}

}  // namespace
}  // namespace avg
