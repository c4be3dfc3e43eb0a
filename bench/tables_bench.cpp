// Reading the data tables: the sample's 24 tables scaled up to 100,000 rows
// in all (each source row repeated with fresh ids), written by the table
// writer once, then decoded into a fresh table store per iteration. Only the
// decoding is timed: the empty store is made, and the filled one freed,
// with the clock stopped. Reports the bytes decoded per second and fails
// unless every row was stored. The store's teardown (freeing 100,000 rows)
// is timed on its own, beside it.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"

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

// Decodes every table file into `db`; the rows stored.
int DecodeAll(avg::DB_Manager& db, const ScaledSample& sample) {
  std::size_t i = 0;
  int rows = 0;
  avg::ForEachTableFile([&]<typename Row>() {
    auto& table = db.Table<Row>();
    avg::DB_Manager::ConvertData(table, sample.files[i++]);
    rows += table.Count();
  });
  return rows;
}

// The heap bytes in use (small blocks and mapped ones alike).
std::size_t HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

// The heap a filled store holds: its tables' rows, indexes and texts.
std::size_t StoreHeapBytes(const ScaledSample& sample) {
  auto db = std::make_unique<avg::DB_Manager>();
  const std::size_t before = HeapInUse();
  DecodeAll(*db, sample);
  const std::size_t held = HeapInUse() - before;
  db.reset();
  return held;
}

bool SampleReady(benchmark::State& state, const ScaledSample& sample) {
  return benchsupport::Check(state, sample.files.size() == 24 && sample.rows > 0,
                             "the sample tables could not be written (" + std::to_string(sample.files.size()) +
                                 " of 24)");
}

void BM_ReadAllTables(benchmark::State& state) {
  const ScaledSample& sample = Sample();
  if (!SampleReady(state, sample)) return;
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<avg::DB_Manager>();
    state.ResumeTiming();
    const int rows = DecodeAll(*db, sample);
    state.PauseTiming();
    db.reset();
    state.ResumeTiming();
    if (rows != sample.rows) {
      benchsupport::Fail(state, std::to_string(rows) + " rows stored of " + std::to_string(sample.rows));
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.bytes));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * sample.rows);
  state.counters["rows"] = sample.rows;
  state.counters["MB"] = static_cast<double>(sample.bytes) / 1e6;
  // What the decoded tables hold, beside the file bytes they came from.
  const std::size_t held = StoreHeapBytes(sample);
  state.counters["held_MB"] = static_cast<double>(held) / 1e6;
  state.counters["held_B_per_row"] = static_cast<double>(held) / sample.rows;
}
BENCHMARK(BM_ReadAllTables)->Unit(benchmark::kMillisecond);

// Freeing a filled store (what leaving the game costs); the decoding before
// it is not timed.
void BM_FreeAllTables(benchmark::State& state) {
  const ScaledSample& sample = Sample();
  if (!SampleReady(state, sample)) return;
  for (auto _ : state) {
    state.PauseTiming();
    auto db = std::make_unique<avg::DB_Manager>();
    const int rows = DecodeAll(*db, sample);
    if (rows != sample.rows) {
      benchsupport::Fail(state, std::to_string(rows) + " rows stored of " + std::to_string(sample.rows));
      break;
    }
    state.ResumeTiming();
    db.reset();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * sample.rows);
  state.counters["rows"] = sample.rows;
}
BENCHMARK(BM_FreeAllTables)->Unit(benchmark::kMillisecond);

// The byte reader alone over the largest table, without building rows.
void BM_ReadStrings(benchmark::State& state) {
  avg::BinaryBuffer out;
  for (int i = 0; i < 100000; ++i) out.WriteString("a line of common text of moderate length");
  const std::vector<std::uint8_t> bytes = out.TakeBytes();
  std::string text;
  for (auto _ : state) {
    avg::BinaryBuffer in(bytes);
    int read = 0;
    while (in.Remaining() > 0 && in.ReadString(text)) {
      benchmark::DoNotOptimize(text.data());
      ++read;
    }
    if (read != 100000) {
      benchsupport::Fail(state, std::to_string(read) + " strings read of 100000");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadStrings)->Unit(benchmark::kMillisecond);

}  // namespace

AVG_BENCH_MAIN();
