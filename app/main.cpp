// avgplayer: starts the platform, builds the main scene and runs the frame
// loop, in a window when a display exists and headless otherwise.
#include <cstdio>
#include <memory>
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
#include "engine/platform/Platform.h"
#include "engine/render/Display.h"
#include "src/core/AppEngine.h"
#include "src/frame/MainScene.h"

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
    engine::Platform::Init(options.platform);
    // The configuration sets the design size, which the display is made for.
    avg::AppEngine::PreloadConfigs();
    runtime.SetTargetFrameRate(30);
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
    std::unique_ptr<app::InputScriptRunner> inputScript;  // none: no per-frame cost
    if (!options.input.empty()) {
      inputScript = std::make_unique<app::InputScriptRunner>(
          std::move(script), [&display](const std::string& path) { return display.SaveScreenshot(path); });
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
      runtime.Run([&display] { return display.Pump(); }, options.frames, display.Windowed());
      engine::Log::Info(engine::Format("avgplayer: stopped after {0} frames", runtime.FrameCount()));
      if (inputScript && !inputScript->Finish()) status = 1;
      if (!options.screenshot.empty() && !display.ScreenshotTaken()) {
        // The frame asked for never came (the run ended first): keep the last one.
        if (!display.SaveScreenshot(options.screenshot)) status = 1;
      }
    }
    engine::Platform::Shutdown();
  }
  return status;
}
