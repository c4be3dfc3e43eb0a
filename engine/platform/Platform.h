#pragma once
// Start and end of the platform services: folders, the log file, the shared
// random source, the SDK stand-in's answers and the preference store.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/SdkStandIn.h"

namespace engine {

struct PlatformOptions {
  std::string programName = "avgplayer";
  std::string dataDir;       // --data-dir DIR: the persistent folder
  std::string packedDir;     // --packed-dir DIR: the packed read-only data
  std::string resourcesDir;  // --resources-dir DIR: the built-in resources
  std::optional<std::uint64_t> seed;        // --seed N: the shared random source
  std::optional<SdkAnswer> sdkAnswer;       // --sdk-answer success|failure|retry
};

class Platform {
 public:
  // Takes the options above (also written "--data-dir=DIR") out of the
  // arguments; returns the others in their order, argv[0] excluded. A missing
  // or bad value is logged and the option skipped: a lenient reading for
  // tools. avgplayer reads its whole command line strictly instead, through
  // ApplyOption, and refuses any bad value before it starts.
  static std::vector<std::string> ParseCommandLine(int argc, const char* const* argv, PlatformOptions& options);
  static std::vector<std::string> ParseCommandLine(const std::vector<std::string>& args, PlatformOptions& options);
  // Whether `name` (e.g. "--seed") is one of the options above.
  static bool IsOption(std::string_view name);
  // Checks and applies one option's value: false, with a short reason, when
  // it is empty or not exactly what the option takes ("+7" or " 7" for a
  // seed, an unknown answer). The program's own parser uses it, so both read
  // a value the same way.
  static bool ApplyOption(std::string_view name, std::string_view value, PlatformOptions& options,
                          std::string& reason);

  // Applies the options, creates the persistent folder, opens the log file
  // there, seeds the shared random source and opens the preference store. With
  // a live Runtime, the store is saved at the end of every frame that changed
  // it. False when the persistent folder or the log file is unusable (the
  // rest still runs). Call Shutdown before the Runtime goes; a runtime that
  // ends first takes the save hook with it (the services stay open).
  static bool Init(const PlatformOptions& options = {});
  // Saves and closes the preference store, removes the frame hook, closes the log file.
  static void Shutdown();
  static bool Initialised();
};

}  // namespace engine
