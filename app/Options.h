#pragma once
#include <string>
#include <vector>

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
};

// False with an error text on a bad command line.
// The arguments left after the platform took its own (--data-dir, --packed-dir, ...).
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error);
const char* Usage();
// Whether a window can be opened here (a display server is reachable).
bool DisplayAvailable();

}  // namespace app
