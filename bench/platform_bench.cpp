// Figures for the platform services the game calls often: preference reads,
// configuration lookups, random numbers, whole-file reads. A run fails when
// a read gives the wrong value or a write is refused.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include "bench/BenchSupport.h"

#include <filesystem>
#include <string>

#include "engine/platform/File.h"
#include "engine/platform/Ini.h"
#include "engine/platform/PreferenceStore.h"
#include "engine/platform/Random.h"

namespace {

// Times each service in a loop over data prepared beforehand, with results going through
// DoNotOptimize or a check so that the compiler cannot drop the work. The preference and file-read
// benchmarks share one temporary folder, made on the first call here and kept in a static so that
// every later call gets the same path. main removes that folder once the benchmarks have finished.
std::string ScratchFolder() {
  static std::string dir = [] {
    // mkdtemp writes the unique name over the six X characters in the string's own buffer, so this
    // must be a writable string and holds the real path afterwards.
    std::string tmpl = (std::filesystem::temp_directory_path() / "avg-platform-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return std::filesystem::temp_directory_path().string();
    return tmpl;
  }();
  return dir;
}

void BM_PreferenceGetInt(benchmark::State& state) {
  engine::PreferenceStore prefs(engine::File::Join(ScratchFolder(), "bench-prefs.json"));
  for (int i = 0; i < 200; ++i) prefs.SetInt("setting_" + std::to_string(i) + "_value", i);
  for (auto _ : state) {
    // The stored values run from 0 to 199, so the default of -1 cannot pass for a stored one.
    const int value = prefs.GetInt("setting_123_value", -1);
    benchmark::DoNotOptimize(value);
    if (value != 123) {
      benchsupport::Fail(state, "the preference read " + std::to_string(value));
      break;
    }
  }
  state.SetItemsProcessed(state.iterations());
  prefs.DeleteAll();
}
BENCHMARK(BM_PreferenceGetInt);

void BM_PreferenceSave(benchmark::State& state) {
  engine::PreferenceStore prefs(engine::File::Join(ScratchFolder(), "bench-save.json"));
  for (int i = 0; i < 200; ++i) prefs.SetString("key" + std::to_string(i), "value of some length");
  int n = 0;
  for (auto _ : state) {
    // The counter changes on every pass, so each save has a new value to write beside the 200
    // fixed strings.
    prefs.SetInt("counter", ++n);
    if (!prefs.Save()) {  // atomic replace with fsync
      benchsupport::Fail(state, "the preferences were not saved");
      break;
    }
  }
}
BENCHMARK(BM_PreferenceSave)->Unit(benchmark::kMicrosecond);

void BM_IniGet(benchmark::State& state) {
  std::string text;
  for (int s = 0; s < 8; ++s) {
    text += "[Section" + std::to_string(s) + "]\n";
    for (int k = 0; k < 20; ++k) text += "Key" + std::to_string(k) + " = value" + std::to_string(k) + "\n";
  }
  engine::IniFile ini = engine::IniFile::Parse(text);
  const std::string* found = ini.Find("Section5", "Key17");
  // The parsed text does not change afterwards, so one check here is enough and the loop times
  // nothing but the lookup.
  if (!benchsupport::Check(state, found && *found == "value17", "the key is not found")) return;
  for (auto _ : state) benchmark::DoNotOptimize(ini.Find("Section5", "Key17"));
}
BENCHMARK(BM_IniGet);

void BM_IniParse(benchmark::State& state) {
  std::string text;
  for (int k = 0; k < 200; ++k) text += "Key" + std::to_string(k) + " = value" + std::to_string(k) + "\n";
  for (auto _ : state) {
    // The parsed object is a temporary destroyed at the end of this statement, so the time covers
    // freeing it as well as parsing.
    const bool empty = engine::IniFile::Parse(text).Empty();
    benchmark::DoNotOptimize(empty);
    if (empty) {
      benchsupport::Fail(state, "the text parsed to nothing");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_IniParse)->Unit(benchmark::kMicrosecond);

void BM_RandomRange(benchmark::State& state) {
  engine::Random r(1);
  float sum = 0;
  for (auto _ : state) {
    // The running sum makes each number drawn count towards the value kept below.
    sum += r.Range(-1.0f, 1.0f);
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_RandomRange);

void BM_RandomInsideUnitSphere(benchmark::State& state) {
  engine::Random r(1);
  for (auto _ : state) benchmark::DoNotOptimize(r.InsideUnitSphere());
}
BENCHMARK(BM_RandomInsideUnitSphere);

void BM_ReadBytes(benchmark::State& state) {
  std::string path = engine::File::Join(ScratchFolder(), "bench-read.bytes");
  // The size comes from the registered arguments: 4 << 10 is 4096 bytes and 4 << 20 is 4194304.
  engine::File::WriteText(path, std::string(static_cast<std::size_t>(state.range(0)), 'x'));
  for (auto _ : state) {
    auto bytes = engine::File::ReadBytes(path);
    benchmark::DoNotOptimize(bytes);
    if (!bytes || static_cast<std::int64_t>(bytes->size()) != state.range(0)) {
      benchsupport::Fail(state, "the file did not read whole");
      break;
    }
  }
  state.SetBytesProcessed(state.iterations() * state.range(0));
  engine::File::Delete(path);
}
BENCHMARK(BM_ReadBytes)->Arg(4 << 10)->Arg(4 << 20)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = benchsupport::Main(argc, argv);
  std::error_code ec;
  // With the error code passed in, a failed removal neither throws nor alters the status returned.
  std::filesystem::remove_all(ScratchFolder(), ec);
  return status;
}
