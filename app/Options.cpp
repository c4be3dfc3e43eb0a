/*
 * Turns the command line into an Options record. The argc/argv form of ParseOptions drops the
 * program name and passes the other words to the vector form, which looks each one up in kOptions.
 * Switches are set there directly; values go through Apply, which stores some itself and hands the
 * rest to engine::Platform::ApplyOption. The first error ends the parse with a message, and what
 * earlier words set stays in `out`.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace app {

namespace {

// Fits an int and a 32-bit long, so the cast in ParseFrameCount loses nothing. Apply prints it in
// its error message.
constexpr long kMaxFrame = 1000000000L;

// Digits only: no sign, no spaces, nothing after, within 0..kMaxFrame.
bool ParseFrameCount(std::string_view text, int& out) {
  // The test of the first character is what keeps a minus out, since from_chars accepts one.
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  long v = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  // "12x" fails because `end` stops at the x; a number too large for long fails through `err`.
  // `out` is untouched in both cases.
  if (err != std::errc() || end != text.data() + text.size() || v < 0 || v > kMaxFrame) return false;
  out = static_cast<int>(v);
  return true;
}

// Beyond the range of 32 bits, hence the 64-bit type all the way through.
constexpr std::uint64_t kMaxLuaBudget = 1000000000000ULL;

// Digits only, within 1..kMaxLuaBudget.
bool ParseLuaBudget(std::string_view text, std::uint64_t& out) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return false;
  std::uint64_t v = 0;
  auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (err != std::errc() || end != text.data() + text.size() || v < 1 || v > kMaxLuaBudget) return false;
  out = v;
  return true;
}

// True for "-1" and "-5x", false for "-", "-v" and "--frames". Only the first two characters are
// looked at; the option's own parser judges the rest.
bool NegativeNumber(std::string_view word) { return word.size() >= 2 && word[0] == '-' && word[1] >= '0' && word[1] <= '9'; }

// A Switch stands alone and refuses "=VALUE"; a Value must be given one.
enum class Kind { Switch, Value };

struct OptionDef {
  std::string_view name;
  std::string_view alias;  // a short spelling, or empty
  Kind kind;
};

// A new switch also needs a branch in ParseOptions, or it is accepted without effect. A new value
// without a branch in Apply goes on to the platform.
constexpr OptionDef kOptions[] = {
    {"--headless", "", Kind::Switch},      {"--help", "-h", Kind::Switch},
    {"--verbose", "-v", Kind::Switch},     {"--demo-canvas", "", Kind::Switch},
    {"--frames", "", Kind::Value},         {"--screenshot", "", Kind::Value},
    {"--screenshot-at", "", Kind::Value},  {"--input", "", Kind::Value},
    {"--data-dir", "", Kind::Value},       {"--packed-dir", "", Kind::Value},
    {"--resources-dir", "", Kind::Value},  {"--seed", "", Kind::Value},
    {"--sdk-answer", "", Kind::Value},     {"--lua-budget", "", Kind::Value},
};

// `name` is the long spelling from kOptions, never an alias, so comparing with that one is enough.
bool Apply(std::string_view name, std::string_view value, Options& out, std::string& error) {
  auto frameCount = [&](int& field) {
    if (ParseFrameCount(value, field)) return true;
    error = std::string(name) + ": \"" + std::string(value) + "\" is not a whole number from 0 to " +
            std::to_string(kMaxFrame);
    return false;
  };
  if (name == "--frames") return frameCount(out.frames);
  if (name == "--screenshot-at") return frameCount(out.screenshotAt);
  if (name == "--screenshot") {
    out.screenshot = value;
    return true;
  }
  if (name == "--input") {
    out.input = value;
    return true;
  }
  if (name == "--lua-budget") {
    if (ParseLuaBudget(value, out.luaBudget)) return true;
    error = "--lua-budget: \"" + std::string(value) + "\" is not a whole number from 1 to " +
            std::to_string(kMaxLuaBudget);
    return false;
  }
  std::string reason;
  // The platform only supplies the reason; the option's name is put in front of it here.
  if (engine::Platform::ApplyOption(name, value, out.platform, reason)) return true;
  error = std::string(name) + ": " + reason;
  return false;
}

}  // namespace

// `out` is not reset, so its defaults hold for options not given. When a frame count, path or
// budget stored by Apply is repeated, the last one wins.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  const std::size_t n = args.size();
  for (std::size_t i = 0; i < n; ++i) {
    const std::string_view arg = args[i];
    // Only words with two dashes are split, at the first '='. "--frames=10" has it at 8, giving
    // "--frames" and "10"; "--data-dir=a=b" keeps "a=b" as its value. "-h=1" is looked up whole
    // and is unknown.
    const std::size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    const std::string_view name = arg.substr(0, equals);
    const OptionDef* option = nullptr;
    for (const OptionDef& s : kOptions)
      if (name == s.name || (!s.alias.empty() && name == s.alias)) option = &s;
    if (!option) {
      error = "unknown option " + std::string(name);
      return false;
    }
    if (option->kind == Kind::Switch) {
      if (equals != std::string_view::npos) {
        error = std::string(option->name) + " takes no value";
        return false;
      }
      // Compares the name in the table, not the word typed, so "-v" arrives here as "--verbose".
      if (option->name == "--headless") out.headless = true;
      else if (option->name == "--help") out.help = true;
      else if (option->name == "--verbose") out.verbose = true;
      else if (option->name == "--demo-canvas") out.demoCanvas = true;
      continue;
    }
    std::string_view value;
    if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else {
      // The next word is the value, unless it is another option: a
      // forgotten value must not swallow the option after it (and a
      // "--data-dir --frames 10" must not become a folder named --frames).
      // A minus and a digit is a negative number, never an option, so it is
      // taken and refused with the option's range ("--frames -1").
      if (i + 1 >= n || (args[i + 1].starts_with("-") && !NegativeNumber(args[i + 1]))) {
        error = std::string(option->name) + " needs a value";
        return false;
      }
      // Moves `i` on as well, so the value is not read as an option in the next round.
      value = args[++i];
    }
    // Catches both "--frames=" and an empty word after the option.
    if (value.empty()) {
      error = std::string(option->name) + " needs a value (it is empty)";
      return false;
    }
    if (!Apply(option->name, value, out, error)) return false;
  }
  return true;
}

// Starts at 1 to skip the program name. A null `argv` gives an empty list, which parses
// successfully, and null entries are skipped.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
  std::vector<std::string> args;
  for (int i = 1; i < argc && argv; ++i)
    if (argv[i]) args.emplace_back(argv[i]);
  return ParseOptions(args, out, error);
}

// The text is written by hand, not built from kOptions, so a new option has to be added in both.
// It is a string literal and must not be freed.
const char* Usage() {
  return "usage: avgplayer [--headless] [--frames N] [--data-dir DIR] [--packed-dir DIR]\n"
         "                 [--resources-dir DIR] [--seed N] [--sdk-answer success|failure|retry]\n"
         "                 [--screenshot PATH] [--screenshot-at FRAME] [--demo-canvas] [--verbose]\n"
         "                 [--input SCRIPT] [--lua-budget INSTRUCTIONS]\n"
         "       an option's value may also be written --opt=VALUE\n";
}

// True when the X11 or the Wayland variable is set and not empty. Only the environment is read; no
// connection is tried, so a display may still fail to open.
bool DisplayAvailable() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace app
