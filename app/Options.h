#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool verbose = false;
  bool demoCanvas = false;  // draw the small canvas demo instead of the game
  int frames = -1;  // < 0: run until quit
  std::string screenshot;
  int screenshotAt = -1;
  std::string input;  // --input FILE: the input script to run (app/InputScript.h)
  // --lua-budget N: the Lua instructions one call into the scripts may run
  // before it is stopped as an endless loop; 0: the engine's default.
  std::uint64_t luaBudget = 0;
  engine::PlatformOptions platform;  // --data-dir, --packed-dir, --resources-dir, --seed, --sdk-answer
};

// Every option of the program, the platform's included, in one pass. Each
// option that takes a value is written "--opt value" or "--opt=value"; a
// missing or empty value, a value that is not exactly what the option takes
// (a number with a sign, a space or out of range; an unknown answer), a value
// given to a switch and an unknown option are all refused: false, with a
// one-line reason in `error`. Repeated options: the last one counts.
// `args` excludes argv[0].
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);
const char* Usage();
// Whether a window can be opened here (a display server is reachable).
bool DisplayAvailable();

}  // namespace app
