// Reading the data tables: the sample's 24 tables scaled up to 100,000 rows
// in all (each source row repeated with fresh ids), written by the table
// writer once, then decoded into a fresh table store per iteration. Reports
// the bytes decoded per second.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/platform/File.h"
#include "engine/platform/Json.h"
#include "src/assets/tables/DB_Manager.h"
#include "tools/tables/TableWriter.h"

namespace {

constexpr int kTotalRows = 100000;

struct ScaledSample {
  std::vector<std::vector<std::uint8_t>> files;  // in load order
  std::size_t bytes = 0;
  int rows = 0;
};

const ScaledSample& Sample() {
  static const ScaledSample sample = [] {
    ScaledSample s;
    const auto names = avgtables::TableFileNames();
    const int perTable = kTotalRows / static_cast<int>(names.size());
    for (std::string_view name : names) {
      auto text = engine::File::ReadText(std::string(AVG_CONTENT_DIR) + "/tables/" + std::string(name) + ".json");
      auto source = text ? engine::ParseJson(*text, name) : std::nullopt;
      if (!source || source->empty()) continue;
      const std::string key = avgtables::ColumnNames(name).front();  // the id column
      nlohmann::json scaled = nlohmann::json::array();
      for (int i = 0; i < perTable; ++i) {
        nlohmann::json row = (*source)[static_cast<std::size_t>(i) % source->size()];
        row[key] = i + 1;
        scaled.push_back(std::move(row));
      }
      std::string error;
      auto bytes = avgtables::WriteTable(name, scaled, error);
      if (!bytes) continue;
      s.bytes += bytes->size();
      s.rows += perTable;
      s.files.push_back(std::move(*bytes));
    }
    return s;
  }();
  return sample;
}

void BM_ReadAllTables(benchmark::State& state) {
  const ScaledSample& sample = Sample();
  if (sample.files.size() != 24) {
    state.SkipWithError("the sample tables could not be written");
    return;
  }
  for (auto _ : state) {
    avg::DB_Manager db;
    std::size_t i = 0;
    avg::ForEachTableFile([&]<typename Row>() { avg::DB_Manager::ConvertData(db.Table<Row>(), sample.files[i++]); });
    benchmark::DoNotOptimize(db.CommonTextDB.Count());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * sample.rows);
  state.counters["rows"] = sample.rows;
  state.counters["MB"] = static_cast<double>(sample.bytes) / 1e6;
}
BENCHMARK(BM_ReadAllTables)->Unit(benchmark::kMillisecond);

// The byte reader alone over the largest table, without building rows.
void BM_ReadStrings(benchmark::State& state) {
  avg::BinaryBuffer out;
  for (int i = 0; i < 100000; ++i) out.WriteString("a line of common text of moderate length");
  const std::vector<std::uint8_t> bytes = out.TakeBytes();
  std::string text;
  for (auto _ : state) {
    avg::BinaryBuffer in(bytes);
    while (in.Remaining() > 0 && in.ReadString(text)) benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadStrings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
