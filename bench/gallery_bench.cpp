// The picture gallery over the packed sample, headless with drawing as
// avgplayer runs it, from the title: the extras hub opened, then Zub's
// picture page (three pictures, two unlocked) and one picture full screen,
// then both closed and the hub closed by its back. Each iteration is one
// such visit.
// Reported: the time from the call that opens the page to its first
// composed frame with its cells' pictures in, the same for the full-screen
// view (and the frames each took on the fixed 1/30 s clock; the first visit's
// times apart, as it reads the bundles from the disk), and what is
// still held once the hub has closed against what was held at the title
// before the first visit: live assets, loaded bundles, resident megabytes.
// A run fails when a screen never showed or a frame was not composed.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/BenchSupport.h"
#include "bench/SampleGame.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/canvas/Image.h"
#include "src/extras/appreciate/AppreciateCGMurvSystem.h"
#include "src/extras/appreciate/UIAppreciate.h"
#include "src/extras/appreciate/UIAppreciateCG.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"

namespace {

using namespace benchsample;
using Clock = std::chrono::steady_clock;

avg::UIAppreciateCG* Page() {
  avg::UIComponent* ui = avg::GameEntry::UI();
  return ui ? static_cast<avg::UIAppreciateCG*>(ui->FsmManager()->GetUIForm("uiappreciatecg")) : nullptr;
}
bool Shown(const char* key) {
  avg::UIFSMManager* fsm = avg::GameEntry::UI()->FsmManager();
  avg::BaseUIForm* f = fsm->GetUIForm(key);
  return f && f->transform() && f->isActive() && fsm->IsPause();
}
bool PageReady() {
  avg::UIAppreciateCG* page = Page();
  if (!page || !Shown("uiappreciatecg") || page->Cells().empty()) return false;
  for (const auto& cell : page->Cells())
    if (!cell->Icon() || !cell->Icon()->Owner().ActiveSelf()) return false;
  return true;
}
bool DetailReady() {
  avg::UIAppreciateCG* page = Page();
  engine::Image* img = page ? page->DetailPicture() : nullptr;
  return img && page->DetailView()->ActiveSelf() && img->GetSprite() && img->GetColor().r == 1;
}
bool HubClosed() {
  avg::UIFSMManager* fsm = avg::GameEntry::UI()->FsmManager();
  avg::BaseUIForm* hub = fsm->GetUIForm("uiappreciate");
  return (!hub || !hub->isActive()) && !Page();
}

void BM_PictureGalleryOpenAndRelease(benchmark::State& state) {
  SampleGame game("avg-gallerybench", true);
  if (!game.Made()) {
    benchsupport::Fail(state, "no temporary folder");
    return;
  }
  engine::Runtime& runtime = game.runtime();
  engine::RenderSystem& render = game.render();
  const bool ready = game.StartAtTitle();
  if (ready) {
    avg::GameEntry::GameDataManager()->UnlockCG(23);
    avg::GameEntry::GameDataManager()->UnlockCG(25);
    render.ComposeFrame();
  }
  if (!ready) {
    benchsupport::Fail(state, "the sample did not reach the title");
    return;
  }
  const std::size_t assetsBefore = engine::Asset::LiveCount();
  const std::size_t bundlesBefore = engine::AssetBundle::AllLoaded().size();
  const double residentBefore = ResidentMegabytes();
  avg::AppreciateCGMurvSystem* pictures = avg::GameEntry::GameSystem()->AppreciateCGSystem();
  const benchsupport::ComposeWatch composed(render.Frame());
  double pageMs = 0, detailMs = 0, firstPageMs = -1, firstDetailMs = -1;
  int pageFrames = 0, detailFrames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    avg::GameEntry::UI()->ShowUIForms<avg::UIAppreciate>();
    if (!benchsupport::Check(state, StepUntil(runtime, [] { return Shown("uiappreciate"); }, 300) >= 0,
                             "the extras hub never showed"))
      break;
    state.ResumeTiming();
    auto t0 = Clock::now();
    pictures->OpenUIView(2);
    const int frames = StepUntil(runtime, PageReady, 300);
    render.ComposeFrame();
    const double page = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    pageMs += page;
    if (firstPageMs < 0) firstPageMs = page;
    if (!benchsupport::Check(state, frames >= 0, "the picture page never showed its cells")) break;
    pageFrames += frames;
    t0 = Clock::now();
    pictures->OnCGIconClick(3);
    pictures->OnCGIconClick(3);
    const int detailSteps = StepUntil(runtime, DetailReady, 300);
    render.ComposeFrame();
    const double detail = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    detailMs += detail;
    if (firstDetailMs < 0) firstDetailMs = detail;
    if (!benchsupport::Check(state, detailSteps >= 0, "the full-screen picture never showed")) break;
    detailFrames += detailSteps;
    state.PauseTiming();
    pictures->ReturnCGDetailView();
    runtime.RunFrames(2);
    pictures->CloseUI();
    runtime.RunFrames(2);
    // The hub's own back, as the player leaves it.
    if (auto* hub = static_cast<avg::UIAppreciate*>(avg::GameEntry::UI()->FsmManager()->GetUIForm("uiappreciate")))
      hub->OnReturnClick();
    const bool closed = StepUntil(runtime, HubClosed, 300) >= 0;
    runtime.RunFrames(30);
    state.ResumeTiming();
    if (!benchsupport::Check(state, closed, "the galleries did not close")) break;
  }
  if (!state.error_occurred() && composed.Expect(state, 2 * static_cast<std::uint64_t>(state.iterations()))) {
    const double n = static_cast<double>(state.iterations());
    state.counters["page_first_frame_ms"] = pageMs / n;
    state.counters["page_frames"] = pageFrames / n;
    state.counters["fullscreen_first_frame_ms"] = detailMs / n;
    // The first visit loads the gallery's bundles from the disk.
    state.counters["page_first_visit_ms"] = firstPageMs;
    state.counters["fullscreen_first_visit_ms"] = firstDetailMs;
    state.counters["fullscreen_frames"] = detailFrames / n;
    state.counters["assets_held_after_close"] =
        static_cast<double>(engine::Asset::LiveCount()) - static_cast<double>(assetsBefore);
    state.counters["bundles_held_after_close"] = static_cast<double>(engine::AssetBundle::AllLoaded().size()) -
                                                 static_cast<double>(bundlesBefore);
    state.counters["resident_MB_after_close"] = ResidentMegabytes() - residentBefore;
    state.counters["loaders_held"] = static_cast<double>(pictures->HeldLoaderCount());
  }
}
BENCHMARK(BM_PictureGalleryOpenAndRelease)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

AVG_BENCH_MAIN();
