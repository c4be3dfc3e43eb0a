#pragma once
#include <string>

namespace app {

struct Options {
  bool headless = false;
  bool help = false;
  bool verbose = false;
  int frames = -1;  // < 0: run until quit
  std::string dataDir;
  std::string packedDir;
  std::string screenshot;
  int screenshotAt = -1;
};

// False with an error text on a bad command line.
bool ParseOptions(int argc, char** argv, Options& out, std::string& error);
const char* Usage();
// Whether a window can be opened here (a display server is reachable).
bool DisplayAvailable();

}  // namespace app
