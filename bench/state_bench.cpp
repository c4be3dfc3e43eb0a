// The main data file: a large record (300,000 read-state keys, 100 slot
// summaries) serialised and read back, and the cost the frame pays for one
// shown line with a sample-sized record (serialise, then hand the bytes to
// the writer thread). Reports bytes per second; the disk write itself runs
// off the frame and is measured by platform_bench. A run fails when the
// record does not read back whole.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/platform/Paths.h"
#include "src/assets/GameSystemDefine.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "src/state/GameMainData.h"

namespace {

avg::GameMainData Large() {
  avg::GameMainData d;
  for (int k = 0; k < 300000; ++k) {
    const std::string key = "story_" + std::to_string(k / 40) + "_func" + std::to_string(k);
    d.TextStateDic.emplace(key, true);
  }
  for (int k = 0; k < 2000; ++k) d.TextReadDic.emplace("story_x_func" + std::to_string(k), k % 80);
  for (int s = 0; s < avg::GameSystemDefine::SAVEDATA_COUNT; ++s) {
    avg::GameSaveShowData summary;
    summary.Date = "2026/12/28 1:05";
    summary.ChapterName = "Chapter " + std::to_string(s % 12);
    summary.Index = s;
    summary.ShowText = std::string(90, 'x');
    summary.FileName = std::to_string(s);
    d.SaveDataNameList[static_cast<std::size_t>(s)] = summary;
  }
  for (int k = 0; k < 500; ++k) d.FlagDic.emplace("flag" + std::to_string(k), k);
  d.SettingData.emplace();
  return d;
}

// About what the sample's story leaves after a play: a few dozen functions,
// some choices, a handful of saves and unlocks.
avg::GameMainData SampleSized() {
  avg::GameMainData d;
  for (int k = 0; k < 40; ++k) d.TextStateDic.emplace("prologue_func" + std::to_string(k), true);
  d.TextReadDic.emplace("chapter1_start", 12);
  for (int k = 0; k < 20; ++k) d.SelectionStateList.push_back("prologue_func" + std::to_string(k) + "_0_1");
  for (int k = 0; k < 30; ++k) d.FlagDic.emplace("flag" + std::to_string(k), k);
  for (int s = 0; s < 5; ++s) {
    avg::GameSaveShowData summary;
    summary.Date = "2026/12/28 1:05";
    summary.ShowText = "A line of the story shown in the slot";
    summary.FileName = std::to_string(s);
    d.SaveDataNameList[static_cast<std::size_t>(s)] = summary;
  }
  d.SettingData.emplace();
  for (std::uint32_t id = 1; id < 20; ++id) d.UnlockCgList.push_back(id);
  return d;
}

void BM_WriteLargeMainData(benchmark::State& state) {
  const avg::GameMainData d = Large();
  std::size_t bytes = 0;
  for (auto _ : state) {
    avg::GameDataWriter w;
    d.Write(w);
    bytes = w.Bytes().size();
    benchmark::DoNotOptimize(w.Bytes().data());
    if (bytes == 0) {
      benchsupport::Fail(state, "the record wrote nothing");
      break;
    }
  }
  state.counters["file_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_WriteLargeMainData)->Unit(benchmark::kMillisecond);

void BM_ReadLargeMainData(benchmark::State& state) {
  avg::GameDataWriter w;
  Large().Write(w);
  const std::vector<std::uint8_t> file(w.Bytes().begin(), w.Bytes().end());
  for (auto _ : state) {
    auto d = std::make_unique<avg::GameMainData>();
    avg::GameDataReader r(file);
    d->Read(r);
    benchmark::DoNotOptimize(d->TextStateDic.size());
    if (d->TextStateDic.size() != 300000 || d->FlagDic.size() != 500) {
      benchsupport::Fail(state, "the record read back with " + std::to_string(d->TextStateDic.size()) +
                                    " read-state keys of 300000");
      break;
    }
    // Freeing the record is not part of a read (the game keeps it for the run).
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadLargeMainData)->Unit(benchmark::kMillisecond);

// What one shown line costs the frame: serialise and submit (the writer
// thread coalesces; the frame never waits for it).
void BM_PerLineSaveSampleSized(benchmark::State& state) {
  std::string tmpl = (std::filesystem::temp_directory_path() / "avg-state-bench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) {
    benchsupport::Fail(state, "no temporary folder");
    return;
  }
  avg::GameDataLoadAndCreate::CloseAll();
  engine::Paths::SetPersistentDataPath(tmpl);
  avg::GameMainData d = SampleSized();
  int line = 0;
  for (auto _ : state) {
    d.TextReadDic["chapter1_start"] = ++line;
    avg::GameDataLoadAndCreate::Save(&d);
  }
  avg::GameDataLoadAndCreate::CloseAll();
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
  engine::Paths::Reset();
}
BENCHMARK(BM_PerLineSaveSampleSized)->Unit(benchmark::kMicrosecond);

}  // namespace

AVG_BENCH_MAIN();
