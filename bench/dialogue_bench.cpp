// Skip-all dialogue: a generated story of 10,000 lines played under the
// forced skip, headless, with everything the player runs: the frame loop
// with drawing and the mixer installed, the talk system and its window
// form, the mode badge, and the main data written as a player's is (each
// shown line's progress, coalesced to at most one write every 250 ms). The
// game is started to the title on a copy of the packed sample data (the
// generated story written beside its scripts) and the story is entered
// through "new game"; the clock runs from the first shown line to the last
// completed one. A line is completed when the list has passed the batch
// that holds it (each line is two list entries: the line and its batch
// close). Every one of the 10,000 lines must complete: a run that stalls (no
// line completed in a minute of game time) or whose list is replaced fails.
// Reported: lines per second (wall time), frames stepped, lines per frame,
// microseconds per line and per frame, allocations (operator new calls) per
// line, at the player's forced-skip speed setting and at the fastest one.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "bench/AllocationCounter.h"
#include "bench/BenchSupport.h"
#include "bench/SampleGame.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Display.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/state/IProcessTransfer.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/state/GameDataSystem.h"
#include "src/state/GameMenuSetting.h"
#include "src/story/runner/AVGActionManager.h"
#include "src/story/runner/AVGModule.h"
#include "src/story/runner/AVGSpeedModeSystem.h"
#include "src/story/runner/BatchAction.h"
#include "src/story/talk/TalkAction.h"
#include "src/story/talk/TalkSystem.h"
#include "src/story/talk/UISpeedMode.h"
#include "src/story/talk/UITalk.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"

namespace {

constexpr int kLines = 10000;
constexpr int kMaxStartFrames = 30 * 120;  // two minutes of game time to reach the title
constexpr int kMaxStoryFrames = 30 * 60;   // a minute to open the story
constexpr long kMaxStallFrames = 30 * 60;  // a minute of game time without a completed line ends the run

// The story: the talk window opens, then every line is a batch of its own,
// as a writer's script queues them. Lines differ and are of a usual length.
std::string GeneratedStory() {
  return R"(branch = branch or {}
function branch.dialogue()
  Helper.ExecAction('TalkUIControAction', 'control:1')
  Helper.Batch()
  local names = { 'Garv', 'Zub', 'Vosh' }
  for i = 1, )" +
         std::to_string(kLines) + R"( do
    Helper.ShowText(names[i % 3 + 1], 'Line ' .. i .. ' and the tide comes in over the marsh again, slow and grey.')
    Helper.Batch()
  end
  Helper.EndFunction()
end
)";
}

// One timed frame, kept out of line (and not a tail call) so a profile can
// tell the timed frames from the start's.
[[gnu::noinline]] void TimedFrame(engine::Runtime& runtime) {
  runtime.RunFrames(1);
  benchmark::ClobberMemory();
}

struct Figures {
  bool ok = false;
  std::string error;
  double seconds = 0;
  long frames = 0;
  int lines = 0;
  float forceSpeed = 0;  // the player's setting found
  bool badgeShown = false;  // the badge form was open with "Force" during the run
  bool windowShown = false;  // and the talk window form
  long composed = 0;  // frames composed during the run
  long allocations = 0;  // operator new calls during the run
};

// Counts the lines completed as the list plays. A batch close is placed
// right behind its members, so the lines since the previous close are the
// batch's; they are completed once the list has passed their close. Entries
// before the position never move (commands are only inserted behind the
// current one), so each is looked at once.
class CompletedLines {
 public:
  explicit CompletedLines(const avg::AVGActionManager& list) : list_(list) {}
  int Update() {
    const auto& entries = list_.WaitingTalkList();
    const std::size_t passed = std::min(static_cast<std::size_t>(std::max(list_.Position(), 0)), entries.size());
    for (; next_ < passed; ++next_) {
      const avg::ActionBase* entry = entries[next_].get();
      if (dynamic_cast<const avg::TalkAction*>(entry)) {
        ++inBatch_;
      } else if (dynamic_cast<const avg::BatchAction*>(entry)) {
        lines_ += inBatch_;
        inBatch_ = 0;
      }
    }
    return lines_;
  }
  int Lines() const { return lines_; }

 private:
  const avg::AVGActionManager& list_;
  std::size_t next_ = 0;
  int inBatch_ = 0;  // lines passed whose close has not been passed yet
  int lines_ = 0;
};

// `forceSpeed` < 0 keeps the player's forced-skip speed setting.
// Whether the forms a player sees are open: the badge naming the skip, and
// the talk window.
void NoteForms(Figures& out) {
  avg::UIComponent* ui = avg::GameEntry::UI();
  avg::UIFSMManager* fsm = ui ? ui->FsmManager() : nullptr;
  if (!fsm) return;
  const std::string badgeKey = avg::BaseUIForm::KeyOf(typeid(avg::UISpeedMode));
  const auto* badge = dynamic_cast<const avg::UISpeedMode*>(fsm->GetUIForm(badgeKey));
  out.badgeShown = fsm->IsShown(badgeKey) && badge && badge->SpriteName() == "Force";
  out.windowShown = fsm->IsShown(avg::BaseUIForm::KeyOf(typeid(avg::UITalk)));
}

Figures Run(float forceSpeed, bool drawEveryFrame) {
  Figures out;
  benchsample::SampleGameOptions options;
  options.withAudio = true;
  // As avgplayer runs headless, frames are drawn only when read; a window
  // records every one and composes it when its drawing changed (as the
  // window's present does, after each frame below).
  options.drawOnDemand = !drawEveryFrame;
  options.packedFiles = {{"Lua/AVG/Story/dialogue.lua.bytes", GeneratedStory()}};
  benchsample::SampleGame game("avg-dialogue", options);
  if (!game.Made()) {
    out.error = "the packed data with the story could not be set up";
    return out;
  }
  engine::Runtime& runtime = game.runtime();
  engine::Display& display = game.display();
  if (game.StartToTitle(kMaxStartFrames) < 0) {
    out.error = "the title was not reached";
    return out;
  }
  runtime.RunFrames(30);  // the title's entrance settles
  avg::IProcessTransfer* transfers = avg::IProcessTransfer::Current();
  avg::GameSystemManager* systems = avg::GameEntry::GameSystem();
  avg::TalkSystem* talk = systems ? systems->TalkSystem() : nullptr;
  avg::AVGSpeedModeSystem* modes = systems ? systems->AVGSpeedModeSystem() : nullptr;
  avg::GameDataSystem* data = avg::GameEntry::GameDataManager();
  avg::GameMenuSetting* settings = data ? data->GetgameMenuSetting() : nullptr;
  if (!benchsample::Is(avg::ENUM_PROCESSTYPE::HomeWorld) || !transfers || !talk || !modes || !settings) {
    out.error = "the title was not reached";
    return out;
  }
  transfers->HomeTransferToDungeonByNew("dialogue.lua", "branch.dialogue");
  bool shown = false;
  for (int i = 0; i < kMaxStoryFrames && !(shown = talk->TalkIndex() >= 0); ++i) runtime.RunFrames(1);
  avg::AVGModule* module = avg::GameEntry::AVGModule();
  avg::AVGActionManager* list = module ? module->CurAM() : nullptr;
  if (!shown || !list) {
    out.error = "the story's first line was not shown";
    return out;
  }
  // The player's skip switch, as the quick menu's button calls it: the badge
  // opens with it.
  settings->isForce = true;
  out.forceSpeed = settings->ForceModeSpeed;
  if (forceSpeed >= 0) settings->ForceModeSpeed = forceSpeed;
  modes->ChangeSpeedMode();
  const int size = static_cast<int>(list->WaitingTalkList().size());
  CompletedLines done(*list);
  const long startFrame = static_cast<long>(runtime.FrameCount());
  long lastProgress = startFrame;
  int lastLines = 0;
  bool replaced = false;
  const std::uint64_t composedBefore = display.Frame().ComposeCount();
  const long allocationsBefore = benchsupport::g_allocations.load(std::memory_order_relaxed);
  const auto begin = std::chrono::steady_clock::now();
  // Until the list stands at its closing EndFunction: every line's batch has
  // been passed then.
  while (list->Position() < size - 1) {
    TimedFrame(runtime);
    if (drawEveryFrame) display.Frame().Compose();
    if (module->CurAM() != list) {
      replaced = true;
      break;
    }
    const long frame = static_cast<long>(runtime.FrameCount());
    if (frame - startFrame == 30) NoteForms(out);
    if (done.Update() != lastLines) {
      lastLines = done.Lines();
      lastProgress = frame;
    } else if (frame - lastProgress > kMaxStallFrames) {
      break;
    }
  }
  const auto end = std::chrono::steady_clock::now();
  out.allocations = benchsupport::g_allocations.load(std::memory_order_relaxed) - allocationsBefore;
  out.seconds = std::chrono::duration<double>(end - begin).count();
  out.frames = static_cast<long>(runtime.FrameCount()) - startFrame;
  out.composed = static_cast<long>(display.Frame().ComposeCount() - composedBefore);
  out.lines = replaced ? done.Lines() : done.Update();
  out.ok = !replaced && out.lines == kLines && out.windowShown && out.badgeShown &&
           (!drawEveryFrame || out.composed >= kLines);
  if (replaced)
    out.error = "the story's list was replaced after line " + std::to_string(out.lines);
  else if (out.lines != kLines)
    out.error = "the skip completed " + std::to_string(out.lines) + " of " + std::to_string(kLines) +
                " lines (stalled at frame " + std::to_string(out.frames) + ")";
  else if (drawEveryFrame && out.composed < kLines)
    out.error = "only " + std::to_string(out.composed) + " frames were composed for " + std::to_string(kLines) +
                " lines";
  else if (!out.windowShown || !out.badgeShown)
    out.error = std::string("the skip ran without the ") + (out.windowShown ? "\"Force\" badge" : "talk window");
  return out;
}

void SkipAll(benchmark::State& state, float forceSpeed, bool drawEveryFrame = false) {
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  Figures last;
  for (auto _ : state) {
    last = Run(forceSpeed, drawEveryFrame);
    state.SetIterationTime(last.seconds);
    if (!last.ok) {
      benchsupport::Fail(state, last.error);
      break;
    }
  }
  if (!last.ok) return;
  state.counters["lines"] = last.lines;
  state.counters["lines/s"] = last.seconds > 0 ? last.lines / last.seconds : 0;
  state.counters["frames"] = static_cast<double>(last.frames);
  state.counters["composed"] = static_cast<double>(last.composed);
  state.counters["lines/frame"] = last.frames ? static_cast<double>(last.lines) / static_cast<double>(last.frames) : 0;
  state.counters["us/line"] = last.lines ? last.seconds * 1e6 / last.lines : 0;
  state.counters["allocs/line"] = last.lines ? static_cast<double>(last.allocations) / last.lines : 0;
  state.counters["us/frame"] = last.frames ? last.seconds * 1e6 / static_cast<double>(last.frames) : 0;
  state.counters["badge_shown"] = last.badgeShown;
  state.counters["window_shown"] = last.windowShown;
  state.counters["ForceModeSpeed"] = forceSpeed >= 0 ? forceSpeed : last.forceSpeed;
}
// At the player's skip speed setting, and at the fastest one (no wait after a line).
void BM_SkipAll10000Lines(benchmark::State& state) { SkipAll(state, -1); }
void BM_SkipAll10000LinesFastestSkip(benchmark::State& state) { SkipAll(state, 21); }
// The fastest skip again with every frame drawn, as in a window: recorded,
// and composed when its drawing changed.
void BM_SkipAll10000LinesFastestSkipDrawnEveryFrame(benchmark::State& state) { SkipAll(state, 21, true); }
BENCHMARK(BM_SkipAll10000Lines)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_SkipAll10000LinesFastestSkip)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);
BENCHMARK(BM_SkipAll10000LinesFastestSkipDrawnEveryFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

}  // namespace

AVG_BENCH_MAIN();
