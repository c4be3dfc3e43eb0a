// Shows the demo canvas in a window, or draws it off-screen with --headless.
//   canvasdemo [--headless] [--screenshot PATH] [--screenshot-at FRAME] [--frames N]
// Off-screen it runs FRAME frames (or 3) and quits; in a window it runs until
// closed, or for N frames when --frames is given.
#include <cstdlib>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/draw/CanvasDemo.h"
#include "engine/draw/RenderSystem.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"

int main(int argc, char** argv) {
  using namespace engine;
  DisplayOptions options = DisplayOptions::FromArgs(argc, argv);
  options.title = "canvasdemo";
  int frames = -1;
  for (int i = 1; i + 1 < argc; ++i)
    if (std::strcmp(argv[i], "--frames") == 0) frames = std::atoi(argv[i + 1]);

  Runtime runtime;
  Display display(options);
  Input::Install(runtime);
  RenderSystem render(display.Frame());
  render.Install(runtime);
  display.Install(runtime);
  if (!BuildCanvasDemo()) {
    Log::Error("canvasdemo: the demo template did not load");
    return 1;
  }
  if (frames < 0 && !display.Windowed()) frames = options.screenshotAt > 0 ? options.screenshotAt : 3;
  runtime.Run([&] { return display.Pump(); }, frames, display.Windowed());
  return 0;
}
