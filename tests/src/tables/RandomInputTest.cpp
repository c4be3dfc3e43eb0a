// Random and mutated bytes through every table's decoder. Under the
// sanitizers any read past the buffer or undefined behaviour fails the run;
// the decoder itself must only log and keep what it read.
#include <gtest/gtest.h>

#include <random>
#include <span>
#include <vector>

#include "engine/core/Log.h"
#include "src/assets/tables/DB_Manager.h"
#include "tests/src/tables/TablesFixture.h"

namespace avg {
namespace {

using tablestest::Bytes;

void DecodeEveryTable(std::span<const std::uint8_t> bytes) {
  DB_Manager db;
  ForEachTableFile([&]<typename Row>() { DB_Manager::ConvertData(db.Table<Row>(), bytes); });
}

TEST(RandomInputTest, RandomBytesNeverReadPastTheBuffer) {
  engine::LogLevel level = engine::Log::ConsoleLevel();
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::mt19937 random(20240611);  // fixed seed: every run is the same
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 300);
  for (int round = 0; round < 400; ++round) {
    Bytes bytes(static_cast<std::size_t>(length(random)));
    for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    // Small counts make the decoder walk into the records rather than stop at once.
    if (bytes.size() >= 4 && round % 2 == 0) {
      bytes[0] = static_cast<std::uint8_t>(round % 7);
      bytes[1] = bytes[2] = bytes[3] = 0;
    }
    DecodeEveryTable(bytes);
  }
  engine::Log::SetConsoleLevel(level);
}

TEST(RandomInputTest, EveryCutOfAValidFileKeepsAPrefixOfItsRows) {
  engine::LogLevel level = engine::Log::ConsoleLevel();
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  using namespace tablestest;
  std::vector<std::vector<Column>> records;
  for (std::uint32_t id = 1; id <= 6; ++id)
    records.push_back({U32{id}, std::string(id * 40, 'a'), I32{0}, std::string("e")});
  avg::BinaryBuffer out;
  out.WriteInt(static_cast<std::int32_t>(records.size()));
  for (const auto& r : records)
    for (const auto& c : r) Put(out, c);
  const Bytes whole = out.TakeBytes();
  int lastRows = 0;
  for (std::size_t cut = 0; cut <= whole.size(); ++cut) {
    Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
    T_DB<S_RoleEmotion_DB> table;
    DB_Manager::ConvertData(table, prefix);
    EXPECT_GE(table.Count(), lastRows) << cut;
    lastRows = table.Count();
    for (int id = 1; id <= table.Count(); ++id) EXPECT_TRUE(table.ContainsKey(static_cast<std::uint32_t>(id))) << cut;
  }
  EXPECT_EQ(lastRows, 6);
  engine::Log::SetConsoleLevel(level);
}

}  // namespace
}  // namespace avg
