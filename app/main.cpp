// avgplayer: starts the platform, builds the main scene and runs the frame
// loop, in a window when a display exists and headless otherwise.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/Options.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"

int main(int argc, char** argv) {
  engine::PlatformOptions platformOptions;
  std::vector<std::string> rest = engine::Platform::ParseCommandLine(argc, argv, platformOptions);
  app::Options options;
  std::string error;
  if (!app::ParseOptions(rest, options, error)) {
    std::fprintf(stderr, "avgplayer: %s\n%s", error.c_str(), app::Usage());
    return 2;
  }
  if (options.help) {
    std::fputs(app::Usage(), stdout);
    return 0;
  }
  engine::Log::SetConsoleLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Info);

  engine::Runtime runtime;
  engine::Platform::Init(platformOptions);
  runtime.SetTargetFrameRate(30);
  runtime.RegisterScene("Main", [](engine::Scene&) {
    // The main scene's root; the game's registry and services hang off it.
    engine::GameObject::Create("Game");
  });
  if (!runtime.LoadScene("Main")) {
    engine::Platform::Shutdown();
    return 1;
  }

  bool headless = options.headless || !app::DisplayAvailable();
  engine::Log::Info(engine::Format("avgplayer: {0} run, {1}", headless ? "headless" : "windowed",
                                   options.frames >= 0 ? engine::Format("{0} frames", options.frames)
                                                       : std::string("until quit")));
  runtime.Run(nullptr, options.frames, !headless);
  engine::Log::Info(engine::Format("avgplayer: stopped after {0} frames", runtime.FrameCount()));
  engine::Platform::Shutdown();
  return 0;
}
