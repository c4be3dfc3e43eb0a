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
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>

#include "bench/BenchSupport.h"
#include "engine/assets/Asset.h"
#include "engine/assets/AssetBundle.h"
#include "engine/audio/AudioSystem.h"
#include "engine/canvas/Image.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SdkStandIn.h"
#include "engine/render/Display.h"
#include "src/assets/GameSystemDefine.h"
#include "src/assets/loaders/AssetBundleLoader.h"
#include "src/assets/preload/GamePreloadSystem.h"
#include "src/core/ENUM_PROCESSTYPE.h"
#include "src/core/GameFrameEntry.h"
#include "src/extras/appreciate/AppreciateCGMurvSystem.h"
#include "src/extras/appreciate/UIAppreciate.h"
#include "src/extras/appreciate/UIAppreciateCG.h"
#include "src/frame/GameEntry.h"
#include "src/frame/GameSystemManager.h"
#include "src/frame/MainScene.h"
#include "src/frame/processes/ProcessBase.h"
#include "src/frame/processes/ProcessComponent.h"
#include "src/state/GameDataSystem.h"
#include "src/ui/UIComponent.h"
#include "src/ui/UIFSMManager.h"

namespace {

using Clock = std::chrono::steady_clock;

// Steps until `done`, at most `max` frames; the frames it took, or -1.
int StepUntil(engine::Runtime& rt, const std::function<bool()>& done, int max) {
  for (int i = 0; i < max; ++i) {
    if (done()) return i;
    rt.RunFrames(1);
  }
  return done() ? max : -1;
}

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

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
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  std::string dir = (std::filesystem::temp_directory_path() / "avg-gallerybench-XXXXXX").string();
  if (!mkdtemp(dir.data())) {
    benchsupport::Fail(state, "no temporary folder");
    return;
  }
  {
    engine::Runtime runtime;
    engine::PlatformOptions options;
    options.dataDir = dir;
    options.packedDir = AVG_PACKED_DIR;
    options.resourcesDir = AVG_RESOURCES_DIR;
    options.seed = 1;
    engine::SdkStandIn::Instance().Reset();
    engine::Platform::Init(options);
    runtime.SetTargetFrameRate(avg::GameSystemDefine::FRAME_RATE);
    engine::Input::Install(runtime);
    engine::AudioSystem audio(engine::AudioOutputMode::HeadlessPull);
    engine::DisplayOptions displayOptions;
    displayOptions.headless = true;
    engine::Display display(displayOptions);
    display.Install(runtime);
    engine::RenderSystem render(display.Frame());
    render.Install(runtime);
    // As avgplayer runs headless: a frame is drawn when it is read.
    render.SetRecordOnDemand(true);
    avg::RegisterGameScenes(runtime);
    bool ready = runtime.LoadScene(avg::kMainSceneName) != nullptr;
    if (ready) {
      // Straight to the preload and the title, without the logos and movie.
      avg::ProcessComponent* road = avg::GameEntry::Process();
      if (auto* logo = dynamic_cast<avg::ProcessBase*>(road->GetProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::Logo))))
        engine::GameObject::DestroyImmediate(logo);
      avg::AssetBundleLoader::PreLoadManifest(true);
      bool closed = false;
      avg::GamePreloadSystem* queue = avg::GameEntry::GameSystem()->GamePreloadSystem();
      queue->SetCloseViewEvent([&closed] {
        avg::GameEntry::GEInstance()->InitData();
        closed = true;
      });
      queue->StartPreload();
      ready = StepUntil(runtime, [&] { return closed; }, 3000);
    }
    if (ready) {
      avg::GameEntry::Process()->ChangeProcess(static_cast<int>(avg::ENUM_PROCESSTYPE::HomeWorld));
      runtime.RunFrames(30);
      avg::GameEntry::GameDataManager()->UnlockCG(23);
      avg::GameEntry::GameDataManager()->UnlockCG(25);
      render.ComposeFrame();
    }
    if (!ready) {
      benchsupport::Fail(state, "the sample did not reach the title");
    } else {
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
    engine::Platform::Shutdown();
  }
  avg::GameFrameEntry::OnDispose();
  engine::Input::Reset();
  std::error_code ec;
  std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_PictureGalleryOpenAndRelease)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

AVG_BENCH_MAIN();
