// One text save of the older driver with 200 kept commands (a fifth of them
// arguments with line feeds) written to its slot (the durable write:
// temporary file, fsync, the previous file kept, rename) and read back whole
// (the file, the header, the trace line and every command line, with the
// class names checked). "saves" counts save-and-read rounds. A round fails
// the run unless the file read back holds the header keys, the trace and
// all 200 commands exactly as kept.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "src/story/older/AVGStage.h"
#include "src/story/older/LoadAndSave.h"
#include "src/story/runner/IStoryScriptHost.h"

namespace {

constexpr int kCommands = 200;

class NoScripts : public avg::IStoryScriptHost {
 public:
  bool RunScript(const std::string&) override { return true; }
  bool HasTable(std::string_view) override { return false; }
  bool CallFunction(std::string_view, std::string_view, std::span<const engine::LuaValue>) override { return false; }
};

void BM_OlderSaveWriteAndReadTwoHundredCommands(benchmark::State& state) {
  const engine::LogLevel level = engine::Log::ConsoleLevel();
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::string tmpl = (std::filesystem::temp_directory_path() / "avg-older-save-bench-XXXXXX").string();
  if (!benchsupport::Check(state, mkdtemp(tmpl.data()) != nullptr, "no temporary folder")) return;
  engine::Paths::SetPersistentDataPath(tmpl);
  engine::PlayerPrefs::Open(tmpl + "/prefs.json");
  NoScripts host;
  avg::AVGStage::SetScriptHost(&host);
  {
    engine::Runtime rt;
    rt.CreateScene("Game");
    engine::GameObject* obj = engine::GameObject::Create("Stage");
    obj->AddComponent<avg::AVGStage>();
    rt.RunFrames(1);
    avg::LoadAndSave::Reset();
    engine::PlayerPrefs::SetString("chapter_string", "3");
    engine::PlayerPrefs::SetString("player_string", "Zub");
    engine::PlayerPrefs::SetInt("select_value", 2);
    std::vector<avg::ActionStr> kept;
    for (int i = 0; i < kCommands; ++i) {
      std::string args = "name:obj" + std::to_string(i % 40) + " x:" + std::to_string(i) + " y:12 t:0.5";
      if (i % 5 == 0) args += "\ncontent:a line\nand another";
      kept.emplace_back(i % 2 ? "TweenAction" : "MixAction", args);
    }
    // Targets in order of first use, each target's commands in order.
    std::vector<avg::ActionStr> expected;
    for (int t = 0; t < 40; ++t)
      for (int i = t; i < kCommands; i += 40) expected.push_back(kept[static_cast<std::size_t>(i)]);
    for (int i = 0; i < kCommands; ++i)
      avg::LoadAndSave::AddAction("obj" + std::to_string(i % 40), kept[static_cast<std::size_t>(i)]);
    const auto known = [](std::string_view n) { return n == "TweenAction" || n == "MixAction"; };
    long rounds = 0;
    for (auto _ : state) {
      const std::optional<avg::SavedInfo> info = avg::LoadAndSave::Save(1);
      const std::optional<std::string> text = engine::File::ReadText(avg::LoadAndSave::SlotPath(1));
      avg::SaveText read;
      std::string error;
      const bool parsed = text && avg::LoadAndSave::ReadSaveText(*text, 1, read, error, known);
      benchmark::DoNotOptimize(read);
      state.PauseTiming();
      const bool ok = benchsupport::Check(
          state,
          info && parsed && read.actions == expected && read.header.Get("player_string") == "Zub" &&
              read.header.Get("select_value") == "2" && !read.traces.empty(),
          "the save read back " + std::to_string(read.actions.size()) + " of " + std::to_string(kCommands) +
              " commands" + (error.empty() ? "" : ": " + error));
      state.ResumeTiming();
      if (!ok) break;
      ++rounds;
    }
    state.SetItemsProcessed(rounds);
    state.counters["saves"] = static_cast<double>(rounds);
    avg::LoadAndSave::Reset();
  }
  avg::AVGStage::SetScriptHost(nullptr);
  engine::PlayerPrefs::Close();
  std::error_code ec;
  std::filesystem::remove_all(tmpl, ec);
  engine::Paths::Reset();
  engine::Log::SetConsoleLevel(level);
}

BENCHMARK(BM_OlderSaveWriteAndReadTwoHundredCommands)->Unit(benchmark::kMicrosecond);

}  // namespace

AVG_BENCH_MAIN();
