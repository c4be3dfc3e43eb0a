// avgplayer: starts the platform, builds the main scene and runs the frame
// loop, in a window when a display exists and headless otherwise.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/InputScript.h"
#include "app/Options.h"
#include "engine/assets/SceneLibrary.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/draw/CanvasDemo.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/render/Display.h"
#include "src/assets/GameSystemDefine.h"
#include "src/core/AppEngine.h"
#include "src/core/LuaModule.h"
#include "src/frame/MainScene.h"

namespace {

// A start-up failure in one line on standard error, and in a message box too
// when the program would have had a window (a player may have no terminal).
void TellFailure(const std::string& line, bool windowed) {
  engine::Log::Flush();  // the log's waiting lines come first, as they were written
  std::fprintf(stderr, "avgplayer: %s\n", line.c_str());
  if (windowed) engine::Display::ShowErrorMessage("avgplayer", line);
}

// Whether a file can be made in `folder`, the way every save is written
// (a new file beside the old one, then renamed over it).
bool FolderWritable(const std::string& folder) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return false;
  std::string probe = (std::filesystem::path(folder) / ".write-check-XXXXXX").string();
  const int fd = mkstemp(probe.data());
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

bool PackedFolderReadable(const std::string& path, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_directory(path, ec)) {
    why = std::filesystem::exists(path, ec) ? "not a folder" : "no such folder";
    return false;
  }
  std::filesystem::directory_iterator listing(path, ec);
  if (ec) {
    why = ec.message();
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  std::string error;
  if (!app::ParseOptions(argc, argv, options, error)) {
    std::fprintf(stderr, "avgplayer: %s\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(app::Usage(), stdout);
    return 0;
  }
  engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);
  app::InputScript script;
  if (!options.input.empty() && !app::LoadInputScript(options.input, script, error)) {
    std::fprintf(stderr, "avgplayer: %s\n", error.c_str());
    return 2;
  }

  const bool headless = options.headless || !app::DisplayAvailable();
  int status = 0;
  {
    engine::Runtime runtime;
    // Saves, settings and progress live in the data folder: a player must
    // never play on believing they are kept when they cannot be.
    if (!engine::Platform::Init(options.platform)) {
      const std::string& folder = engine::Paths::PersistentDataPath();
      if (!FolderWritable(folder)) {
        TellFailure(engine::Format("the data folder {0} cannot be created or written, so nothing could be saved; "
                                   "choose another with --data-dir",
                                   folder),
                    !headless);
        engine::Platform::Shutdown();
        return 1;
      }
      // Only the log file failed (its name taken by a folder, say): saves
      // still work, so the game runs, its log on standard error alone.
      engine::Log::Warning("avgplayer: running without a log file; the log goes to standard error only");
    }
    // Every scene, bundle and table comes from the packed folder: without it
    // there is nothing to show, so say so plainly instead of failing scene by scene.
    if (std::string why; !PackedFolderReadable(engine::Paths::PackedDataPath(), why)) {
      TellFailure(engine::Format("the packed data folder {0} cannot be read ({1}); name it with --packed-dir",
                                 engine::Paths::PackedDataPath(), why),
                  !headless);
      engine::Platform::Shutdown();
      return 1;
    }
    // The configuration sets the design size, which the display is made for.
    avg::AppEngine::PreloadConfigs();
    if (std::optional<std::string> missing = avg::AppEngine::CheckRequiredConfigs()) {
      runtime.Fail(*missing);
      if (!headless) engine::Display::ShowErrorMessage("avgplayer", *missing);
      engine::Platform::Shutdown();
      return runtime.ExitCode();
    }
    if (options.luaBudget > 0) avg::LuaModule::SetInstructionBudget(options.luaBudget);
    runtime.SetTargetFrameRate(avg::GameSystemDefine::FRAME_RATE);
    engine::Input::Install(runtime);
    engine::SceneLibrary::Install(runtime);  // scenes with no builder come from scene bundles

    // Headless, the frame loop pulls exactly one frame of samples per frame,
    // so sound follows the fixed-step clock.
    engine::AudioSystem audio(headless ? engine::AudioOutputMode::HeadlessPull : engine::AudioOutputMode::Device);
    engine::DisplayOptions displayOptions;
    displayOptions.headless = headless;
    displayOptions.screenshotPath = options.screenshot;
    displayOptions.screenshotAt = options.screenshotAt;
    engine::Display display(displayOptions);
    display.Install(runtime);
    engine::RenderSystem render(display.Frame());
    render.Install(runtime);
    // Headless, only the frames that are saved get drawn.
    render.SetRecordOnDemand(!display.Windowed());
    std::unique_ptr<app::InputScriptRunner> inputScript;  // none: no per-frame cost
    if (!options.input.empty()) {
      // In a window a script's screenshot is the window's own picture as it
      // is shown this frame; headless, the composed frame.
      inputScript = std::make_unique<app::InputScriptRunner>(std::move(script), [&display](const std::string& path) {
        return display.Windowed() ? display.QueueWindowShot(path) : display.SaveScreenshot(path);
      });
      inputScript->Install(runtime);
    }

    if (options.demoCanvas) {
      runtime.RegisterScene("Main", [](engine::Scene&) { engine::BuildCanvasDemo(); });
    } else {
      avg::RegisterGameScenes(runtime);
    }
    if (!runtime.LoadScene("Main")) {
      status = 1;
    } else {
      engine::Log::Info(engine::Format("avgplayer: {0} run, {1}", display.Windowed() ? "windowed" : "headless",
                                       options.frames >= 0 ? engine::Format("{0} frames", options.frames)
                                                           : std::string("until quit")));
      // The run also ends when something it cannot do without fails (Runtime::Fail).
      runtime.Run([&display] { return display.Pump(); }, options.frames, display.Windowed());
      engine::Log::Info(engine::Format("avgplayer: stopped after {0} frames", runtime.FrameCount()));
      if (runtime.Failed()) {
        status = runtime.ExitCode();
        if (display.Windowed()) engine::Display::ShowErrorMessage("avgplayer", runtime.FailureLine());
      }
      if (inputScript && !inputScript->Finish()) status = 1;
      if (display.WindowShotsFailed() > 0) status = 1;
      if (!options.screenshot.empty() && !display.ScreenshotTaken()) {
        // The frame asked for never came (the run ended first): keep the last one.
        if (!display.SaveScreenshot(options.screenshot)) status = 1;
      }
    }
    engine::Platform::Shutdown();
  }
  return status;
}
