#include "engine/platform/Platform.h"

#include <charconv>
#include <string_view>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Clock.h"
#include "engine/platform/File.h"
#include "engine/platform/Paths.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/Random.h"

namespace engine {
namespace {

struct PlatformState {
  bool initialised = false;
  Runtime* hookRuntime = nullptr;
  int hookId = 0;
};

// Built on the first call, so the state exists whichever static initialiser or callback asks for
// it first.
PlatformState& State() {
  static PlatformState state;
  return state;
}

// The save hook ends with the runtime it was added to; Shutdown must not
// reach for it in a later runtime.
[[maybe_unused]] const bool kHookEndsWithItsRun = Runtime::AtEndOfEveryRun([](Runtime& ended) {
  PlatformState& s = State();
  if (s.hookRuntime != &ended) return;
  s.hookRuntime = nullptr;
  s.hookId = 0;
});

// A name added here also needs a branch in ApplyOption, which would otherwise return true without
// storing the value.
constexpr std::string_view kOptions[] = {"--data-dir", "--packed-dir", "--resources-dir", "--seed", "--sdk-answer"};

}  // namespace

bool Platform::IsOption(std::string_view name) {
  for (std::string_view o : kOptions)
    if (name == o) return true;
  return false;
}

bool Platform::ApplyOption(std::string_view name, std::string_view value, PlatformOptions& o, std::string& reason) {
  if (!IsOption(name)) {
    reason = "not an option of the platform";
    return false;
  }
  if (value.empty()) {
    reason = "needs a value";
    return false;
  }
  if (name == "--data-dir") o.dataDir = value;
  else if (name == "--packed-dir") o.packedDir = value;
  else if (name == "--resources-dir") o.resourcesDir = value;
  else if (name == "--seed") {
    // from_chars takes no sign and no leading space; digits to the end only.
    std::uint64_t seed = 0;
    auto [end, err] = std::from_chars(value.data(), value.data() + value.size(), seed);
    // Both tests are needed: "12x" parses as 12 but stops at the x, while 18446744073709551616
    // reads to the end and reports out of range.
    if (err != std::errc() || end != value.data() + value.size()) {
      reason = Format("\"{0}\" is not a whole number from 0 to 18446744073709551615", value);
      return false;
    }
    o.seed = seed;
  } else if (name == "--sdk-answer") {
    auto answer = SdkStandIn::ParseAnswer(value);
    if (!answer) {
      reason = Format("\"{0}\" is not success, failure or retry", value);
      return false;
    }
    o.sdkAnswer = answer;
  }
  return true;
}

std::vector<std::string> Platform::ParseCommandLine(int argc, const char* const* argv, PlatformOptions& options) {
  std::vector<std::string> args;
  // Starts at 1 to leave out the program's own name; a null argv gives an empty list.
  for (int i = 1; i < argc && argv; ++i)
    if (argv[i]) args.emplace_back(argv[i]);
  return ParseCommandLine(args, options);
}

std::vector<std::string> Platform::ParseCommandLine(const std::vector<std::string>& args, PlatformOptions& options) {
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view arg = args[i];
    std::string_view name;
    std::optional<std::string_view> value;
    for (std::string_view o : kOptions) {
      if (arg == o) {
        name = o;
        // The next argument is taken as the value whatever it looks like, and ++i keeps it out of
        // the returned rest. As the last argument, the option leaves value unset.
        if (i + 1 < args.size()) value = args[++i];
        break;
      }
      // The length test keeps arg[o.size()] in range. "--seed=7" gives the value "7"; "--seeds=7"
      // has an s where the = must be, so it goes to the rest.
      if (arg.size() > o.size() && arg.starts_with(o) && arg[o.size()] == '=') {
        name = o;
        value = arg.substr(o.size() + 1);
        break;
      }
    }
    if (name.empty()) {
      rest.emplace_back(arg);
    } else if (!value || value->empty()) {
      Log::Error(Format("Option {0} needs a value", name));
    } else if (std::string reason; !ApplyOption(name, *value, options, reason)) {
      Log::Error(Format("Option {0}: {1}", name, reason));
    }
  }
  return rest;
}

bool Platform::Init(const PlatformOptions& options) {
  // A second Init first closes the earlier session, so its preferences are saved to their own path
  // and two save hooks never run side by side.
  if (State().initialised) Shutdown();
  Clock::SettleLocalZone();
  // Comes before any folder is asked for, because the default folders and the log file's name are
  // built from it.
  Paths::SetProgramName(options.programName);
  if (!options.dataDir.empty()) Paths::SetPersistentDataPath(options.dataDir);
  if (!options.packedDir.empty()) Paths::SetPackedDataPath(options.packedDir);
  if (!options.resourcesDir.empty()) Paths::SetResourcesPath(options.resourcesDir);

  bool ok = File::DirectoryExists(Paths::PersistentDataPath());  // created by the getter
  // OpenLogFile stands on the left of && so that it runs even when the folder check has failed.
  ok = Paths::OpenLogFile() && ok;
  Log::Info(Format("Platform: data {0}, packed {1}, resources {2}", Paths::PersistentDataPath(),
                   Paths::PackedDataPath(), Paths::ResourcesPath()));

  // Without a seed option the default is set again, so a seed from an earlier Init does not
  // linger.
  Random::SetDefaultSeed(options.seed.value_or(Random::kDefaultSeed));
  if (options.sdkAnswer) SdkStandIn::Instance().SetAnswer(*options.sdkAnswer);
  PlayerPrefs::Open();

  PlatformState& s = State();
  if (Runtime* rt = Runtime::Current()) {
    s.hookRuntime = rt;
    s.hookId = rt->AddFrameHook(FramePhase::EndOfFrame, [] { PlayerPrefs::SaveIfDirty(); });
  }
  s.initialised = true;
  return ok;
}

void Platform::Shutdown() {
  PlatformState& s = State();
  if (!s.initialised) return;
  // The id has meaning only in the runtime that gave it, so the hook is removed only while that
  // runtime is still the current one.
  if (s.hookRuntime && Runtime::Current() == s.hookRuntime) s.hookRuntime->RemoveFrameHook(s.hookId);
  s.hookRuntime = nullptr;
  s.hookId = 0;
  // Closed before the log file is let go, so that messages from the last save still reach it.
  PlayerPrefs::Close();
  Log::SetFile("");
  s.initialised = false;
}

bool Platform::Initialised() { return State().initialised; }

}  // namespace engine
