/*
 * Decides where the packed data, resources, persistent data and cache live, and finds resources by
 * name. One shared PathState holds a Folder for each place: a getter works out the default on
 * first use and keeps it, and a setter overrides it. The persistent and cache getters also try to
 * create their folder, while the other two just name it. The program name is part of the XDG
 * defaults, so set it before the first call that needs them.
 */
#include "engine/platform/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/platform/File.h"

namespace engine {
namespace {

struct Folder {
  std::string path;
  bool resolved = false;  // path holds the override or the computed default
  bool ensured = false;   // creation tried once (a failure is logged once, not on every call)
};

struct PathState {
  std::string program = "avgplayer";
  std::string exeFolder;
  Folder packed, persistent, resources, cache;
};

// A function-local static is built on first use, so other static initialisers can call Paths too.
PathState& State() {
  static PathState state;
  return state;
}

// A variable that is set but empty counts as unset.
std::string EnvOr(const char* name, std::string_view fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::string(v) : std::string(fallback);
}

// $XDG_<kind>_HOME/<program>, else ~/<homeRelative>/<program>, else a folder
// under the system's temporary folder (no home at all, as in some containers).
std::string XdgFolder(const char* xdgVar, std::string_view homeRelative) {
  const std::string& program = Paths::ProgramName();
  // With the program name "avgplayer", XDG_DATA_HOME=/d gives /d/avgplayer; with it unset and
  // HOME=/home/u the result is /home/u/.local/share/avgplayer.
  std::string base = EnvOr(xdgVar, "");
  if (base.empty() || base.front() != '/') {  // relative XDG values are to be ignored
    std::string home = EnvOr("HOME", "");
    if (!home.empty()) base = File::Join(home, homeRelative);
  }
  if (base.empty()) {
    std::error_code ec;
    // The overload with an error code gives an empty path on failure and does not throw, which
    // leads to the fixed fallback below.
    base = std::filesystem::temp_directory_path(ec).string();
    if (base.empty()) base = "/tmp";
    Log::Warning(Format("No home folder; using {0} for {1}", base, xdgVar));
  }
  return File::Join(base, program);
}

// Runs makeDefault once and then returns the stored string, until Override or Reset clears the
// flag. The reference points into the shared state, so a caller that keeps it sees later
// overrides.
const std::string& Resolve(Folder& f, std::string (*makeDefault)()) {
  if (!f.resolved) {
    f.path = makeDefault();
    f.resolved = true;
  }
  return f.path;
}

// The path is returned even when the folder could not be created, so a failure shows up when the
// caller uses it.
const std::string& Ensure(Folder& f, std::string (*makeDefault)()) {
  const std::string& path = Resolve(f, makeDefault);
  if (!f.ensured) {
    f.ensured = true;
    File::CreateDirectories(path);
  }
  return path;
}

// Trailing slashes go, but a lone "/" stays: "/srv/data//" becomes "/srv/data". An empty path
// removes the override, and the next getter call computes the default again. Clearing ensured lets
// Ensure create the new folder.
void Override(Folder& f, std::string_view path) {
  f.path.assign(path);
  while (f.path.size() > 1 && f.path.back() == '/') f.path.pop_back();
  f.resolved = !f.path.empty();
  f.ensured = false;
}

std::string DefaultPacked() { return File::Join(Paths::ExecutableFolder(), "data"); }
std::string DefaultResources() { return File::Join(Paths::ExecutableFolder(), "resources"); }
std::string DefaultPersistent() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }
std::string DefaultCache() { return XdgFolder("XDG_CACHE_HOME", ".cache"); }

// Rejects names that would leave the resource folder.
bool SafeResourceName(std::string_view name) {
  if (name.empty() || name.front() == '/') return false;
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = name.find('/', start);
    if (end == std::string_view::npos) end = name.size();
    // Whole parts are compared: "ui/../x" is refused, while "a..b" passes.
    if (name.substr(start, end - start) == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

const std::string& Paths::ProgramName() { return State().program; }

// A default that is already resolved keeps the old name, whereas OpenLogFile reads the name on
// each call.
void Paths::SetProgramName(std::string_view name) {
  if (name.empty() || name.find('/') != std::string_view::npos) {
    Log::Error(Format("Paths: unusable program name \"{0}\"", name));
    return;
  }
  State().program.assign(name);
}

const std::string& Paths::ExecutableFolder() {
  PathState& s = State();
  if (s.exeFolder.empty()) {
    std::error_code ec;
    // The link names the running binary whatever the working directory is. Each fallback reuses
    // ec, so the last check sees the result of current_path when that was tried.
    std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec || folder.empty()) folder = std::filesystem::current_path(ec);
    if (ec || folder.empty()) folder = std::filesystem::path(".");
    s.exeFolder = folder.native();
  }
  return s.exeFolder;
}

const std::string& Paths::PackedDataPath() { return Resolve(State().packed, DefaultPacked); }
void Paths::SetPackedDataPath(std::string_view path) { Override(State().packed, path); }
const std::string& Paths::PersistentDataPath() { return Ensure(State().persistent, DefaultPersistent); }
void Paths::SetPersistentDataPath(std::string_view path) { Override(State().persistent, path); }
const std::string& Paths::ResourcesPath() { return Resolve(State().resources, DefaultResources); }
void Paths::SetResourcesPath(std::string_view path) { Override(State().resources, path); }
const std::string& Paths::TemporaryCachePath() { return Ensure(State().cache, DefaultCache); }
void Paths::SetTemporaryCachePath(std::string_view path) { Override(State().cache, path); }

void Paths::Reset() {
  PathState& s = State();
  s.program = "avgplayer";
  // Fresh Folder values drop overrides and flags alike; exeFolder is kept, as it does not depend
  // on them.
  s.packed = s.persistent = s.resources = s.cache = Folder{};
}

std::optional<std::string> Paths::FindResource(std::string_view name) {
  if (!SafeResourceName(name)) {
    Log::Error(Format("Resource name \"{0}\" is not allowed", name));
    return std::nullopt;
  }
  // The empty extension comes first so that an exact name wins: "menu" tries menu, menu.txt,
  // menu.ini and menu.bytes in that order.
  static constexpr std::string_view kExtensions[] = {"", ".txt", ".ini", ".bytes"};
  std::string base = File::Join(ResourcesPath(), name);
  for (std::string_view ext : kExtensions) {
    std::string candidate = base;
    candidate += ext;
    if (File::Exists(candidate)) return candidate;
  }
  return std::nullopt;
}

std::optional<std::string> Paths::LoadResourceText(std::string_view name) {
  auto path = FindResource(name);
  if (!path) {
    // FindResource does not log a missing file, so it can be used to probe; the warning is given
    // here.
    Log::Warning(Format("Resource \"{0}\" not found in {1}", name, ResourcesPath()));
    return std::nullopt;
  }
  return File::ReadText(*path);
}

bool Paths::OpenLogFile() {
  // PersistentDataPath tries to create the folder before the log file is opened in it.
  std::string path = File::Join(PersistentDataPath(), ProgramName() + ".log");
  if (Log::SetFile(path)) return true;
  Log::Error(Format("Cannot open the log file {0}", path));
  return false;
}

}  // namespace engine
