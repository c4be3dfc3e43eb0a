// Saving one slot as the save screen does it: the node of the latest line
// with a fresh snapshot of a stage-state record of sample size (talk kinds,
// music, pictures, characters, backgrounds: 30 entries) and 30 save flags,
// the slot serialised and handed to the durable writer, its summary stamped
// into the main data and the main data serialised and handed on too. The
// frame pays that much (target: under 5 ms); the second figure adds the
// wait until both files are on the disk (written, fsynced and renamed),
// which the game never does on the frame. The third reads a slot back whole.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "bench/BenchSupport.h"
#include "engine/platform/Paths.h"
#include "src/state/GameDataLoadAndCreate.h"
#include "src/state/GameMainDataManager.h"
#include "src/state/GameSaveDataCommandManager.h"
#include "src/state/GameSaveDataManager.h"

namespace {

using K = avg::ENUM_SAVE_COMMAND;

struct Bench {
  std::string root;
  avg::GameSaveDataCommandManager record;
  avg::GameSaveDataManager saves;
  avg::GameMainDataManager main;

  bool Open() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "avg-slot-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return false;
    root = tmpl;
    avg::GameDataLoadAndCreate::CloseAll();
    engine::Paths::SetPersistentDataPath(root);
    record.InitData();
    record.AddCommandInfo(K::TalkType, "talktype:1");
    record.AddCommandInfo(K::ControlTextUI, "control:1");
    record.AddCommandInfo(K::TextPos, "ax:12 bx:40");
    record.AddCommandInfo(K::BGM, "name:bgm_marsh type:bgm loop:1 vol:0.8");
    record.AddCommandInfo(K::FG, "name:fg_lantern a:1 x:0 y:0 imme:true");
    record.AddCommandInfo(K::MainCamera, "posx:0 posy:0 scalex:1 scaley:1");
    for (int i = 0; i < 4; ++i) record.AddLoopSECommandInfo("ch" + std::to_string(i), "name:rain type:loopse");
    for (int i = 0; i < 4; ++i) record.AddEffectCommandInfo(static_cast<std::uint32_t>(i), "name:fx_rain id:" + std::to_string(i));
    for (int i = 0; i < 8; ++i)
      record.AddRoleCommandInfo("role" + std::to_string(i), std::string(120, 'r') + "=" + std::to_string(i));
    for (int i = 0; i < 8; ++i)
      record.AddBGCommandInfo(std::to_string(i), "bg_marsh+" + std::to_string(i) + "+0+0+1280+720+1+0+0+0+0+0+0+1+1+0");
    saves.CreateEmptySaveData("Mira");
    for (int i = 0; i < 30; ++i) saves.SetFlagData("flag" + std::to_string(i), i);
    for (int k = 0; k < 40; ++k) main.Data().TextStateDic.emplace("prologue_func" + std::to_string(k), true);
    for (int k = 0; k < 30; ++k) main.Data().FlagDic.emplace("flag" + std::to_string(k), k);
    main.Data().SettingData.emplace();
    return true;
  }
  void Close() {
    avg::GameDataLoadAndCreate::CloseAll();
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
    engine::Paths::Reset();
  }
  // What SaveGameData does once it has found the latest line.
  bool SaveOnce(int slot) {
    avg::ScriptNodeSnapshot snap{"prologue", "start", record.GetCommandList(), *saves.FlagDic()};
    avg::GameScriptTextNode node(avg::TalkLineSaveData{"Ren", "Then we walk, #Name[1].", "", 12}, std::move(snap));
    std::optional<avg::GameSaveShowData> summary = saves.SaveData(std::to_string(slot), node, 0);
    if (!summary) return false;
    main.AddSaveInfo(slot, std::move(*summary));
    main.SaveMainData();
    return true;
  }
};

void BM_SaveOneSlot(benchmark::State& state) {
  Bench b;
  if (!b.Open()) {
    benchsupport::Fail(state, "no temporary folder");
    return;
  }
  int n = 0;
  for (auto _ : state)
    if (!b.SaveOnce(n++ % 100)) {
      benchsupport::Fail(state, "the save was refused");
      break;
    }
  b.Close();
}
BENCHMARK(BM_SaveOneSlot)->Unit(benchmark::kMicrosecond);

void BM_SaveOneSlotToTheDisk(benchmark::State& state) {
  Bench b;
  if (!b.Open()) {
    benchsupport::Fail(state, "no temporary folder");
    return;
  }
  int n = 0;
  for (auto _ : state) {
    if (!b.SaveOnce(n++ % 100)) {
      benchsupport::Fail(state, "the save was refused");
      break;
    }
    if (!avg::GameDataLoadAndCreate::FlushAll()) {
      benchsupport::Fail(state, "a file was not written");
      break;
    }
  }
  b.Close();
}
BENCHMARK(BM_SaveOneSlotToTheDisk)->Unit(benchmark::kMillisecond);

void BM_ReadOneSlot(benchmark::State& state) {
  Bench b;
  if (!b.Open() || !b.SaveOnce(7) || !avg::GameDataLoadAndCreate::FlushAll()) {
    benchsupport::Fail(state, "no slot to read");
    return;
  }
  for (auto _ : state) {
    std::optional<avg::GameSaveData> slot = b.saves.ReadSlot("7");
    benchmark::DoNotOptimize(slot);
    if (!slot) {
      benchsupport::Fail(state, "the slot did not read");
      break;
    }
  }
  b.Close();
}
BENCHMARK(BM_ReadOneSlot)->Unit(benchmark::kMicrosecond);

}  // namespace

AVG_BENCH_MAIN();
