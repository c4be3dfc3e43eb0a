#include "app/Options.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

namespace app {

namespace {
bool ParseInt(const char* text, int& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (*end != '\0' || v < 0 || v > 1000000000L) return false;
  out = static_cast<int>(v);
  return true;
}
}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  const size_t n = args.size();
  for (size_t i = 0; i < n; ++i) {
    std::string_view a = args[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= n) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return args[++i].c_str();
    };
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--demo-canvas") {
      out.demoCanvas = true;
    } else if (a == "--verbose" || a == "-v") {
      out.verbose = true;
    } else if (a == "--frames") {
      const char* v = value("--frames");
      if (!v) return false;
      if (!ParseInt(v, out.frames)) {
        error = "--frames needs a whole number";
        return false;
      }
    } else if (a == "--screenshot-at") {
      const char* v = value("--screenshot-at");
      if (!v) return false;
      if (!ParseInt(v, out.screenshotAt)) {
        error = "--screenshot-at needs a whole number";
        return false;
      }
    } else if (a == "--screenshot") {
      const char* v = value("--screenshot");
      if (!v) return false;
      out.screenshot = v;
    } else if (a == "--input") {
      const char* v = value("--input");
      if (!v) return false;
      out.input = v;
    } else {
      error = "unknown option " + std::string(a);
      return false;
    }
  }
  return true;
}

const char* Usage() {
  return "usage: avgplayer [--headless] [--frames N] [--data-dir DIR] [--packed-dir DIR]\n"
         "                 [--resources-dir DIR] [--seed N] [--sdk-answer success|failure|retry]\n"
         "                 [--screenshot PATH] [--screenshot-at FRAME] [--demo-canvas] [--verbose]\n"
         "                 [--input SCRIPT]\n";
}

bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace app
