#pragma once
// Runs the built avgplayer as a child process, the way a user would: given
// arguments, a temporary data folder, an optional --input script, standard
// output and error captured together, and a time limit that kills a run that
// hangs (and reports it as a failure, never as a pass).
//
//   class MyRun : public avgtest::PlayerRunTest {};
//   TEST_F(MyRun, ...) {
//     avgtest::PlayerRequest request;
//     request.frames = 600;
//     request.script = "click BtnPreClick\n";
//     const avgtest::PlayerResult run = Run(request);
//     EXPECT_TRUE(run.Exited(0)) << run.Describe();
//   }
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace avgtest {

namespace fs = std::filesystem;

struct PlayerRequest {
  // Added first, unless bare: --headless, --packed-dir <packedDir>,
  // --data-dir <dataDir>, then --frames N when frames >= 0, then --input
  // <folder>/script.txt when script is not empty.
  bool bare = false;  // true: only `args`, exactly as given
  std::string packedDir = AVG_PACKED_DIR;
  std::string dataDir;  // empty: <folder>/data
  int frames = -1;
  std::string script;  // the --input script's text
  std::vector<std::string> args;  // after the ones above
  // A sanitizer build reaches the sample's title in seconds on an idle
  // machine, far longer under a loaded parallel ctest; a run still going
  // after this is killed (and reported) before ctest's own limit of 600 s.
  std::chrono::seconds timeout{300};
};

struct PlayerResult {
  bool started = false;   // the program could be spawned
  bool exited = false;    // it ended by itself (not by a signal)
  int exitCode = -1;      // when exited
  int signal = 0;         // the signal that ended it, when not exited
  bool timedOut = false;  // killed because it ran past the request's time limit
  std::string output;     // standard output and error, interleaved as written
  std::string command;    // the command line, for messages

  bool Exited(int code) const { return started && exited && !timedOut && exitCode == code; }
  bool Has(std::string_view text) const { return output.find(text) != std::string::npos; }
  std::size_t Find(std::string_view text, std::size_t from = 0) const { return output.find(text, from); }
  // A report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer.
  bool SanitizerReport() const {
    return Has("ERROR: AddressSanitizer") || Has("ERROR: LeakSanitizer") || Has("runtime error:") ||
           Has("SUMMARY: UndefinedBehaviorSanitizer");
  }
  std::string Describe() const {
    std::string how = !started    ? std::string("could not be started")
                      : timedOut  ? std::string("hung and was killed")
                      : exited    ? "exited with " + std::to_string(exitCode)
                                  : "ended by signal " + std::to_string(signal);
    return command + "\n" + how + "; its output:\n" + output;
  }
};

// Spawns `program` with `args`, the environment plus `env` (NAME=value), and
// collects its output until it ends or `timeout` passes.
inline PlayerResult SpawnAndWait(const std::string& program, const std::vector<std::string>& args,
                                 const std::vector<std::string>& env, std::chrono::seconds timeout) {
  PlayerResult result;
  result.command = program;
  for (const std::string& a : args) result.command += " '" + a + "'";

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    result.output = std::string("pipe: ") + std::strerror(errno);
    return result;
  }
  std::vector<std::string> envStrings;
  for (char** e = environ; e && *e; ++e) {
    std::string_view entry(*e);
    bool replaced = false;
    for (const std::string& mine : env)
      if (entry.substr(0, entry.find('=') + 1) == std::string_view(mine).substr(0, mine.find('=') + 1))
        replaced = true;
    if (!replaced) envStrings.emplace_back(entry);
  }
  envStrings.insert(envStrings.end(), env.begin(), env.end());
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : envStrings) envp.push_back(e.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  if (spawned != 0) {
    close(pipeFds[0]);
    result.output = "posix_spawn: " + std::string(std::strerror(spawned));
    return result;
  }
  result.started = true;

  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::array<char, 8192> buffer;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timedOut = true;
      kill(pid, SIGKILL);
      break;
    }
    pollfd p{pipeFds[0], POLLIN, 0};
    const int ready = poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    const ssize_t n = read(pipeFds[0], buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // every writer closed: the program ended
    result.output.append(buffer.data(), static_cast<std::size_t>(n));
  }
  close(pipeFds[0]);
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(raw)) {
    result.exited = true;
    result.exitCode = WEXITSTATUS(raw);
  } else if (WIFSIGNALED(raw)) {
    result.signal = WTERMSIG(raw);
  }
  return result;
}

// A fixture with one temporary folder per test (kept when the test fails,
// for a look; its path is in the failure message through Describe()).
class PlayerRunTest : public testing::Test {
 protected:
  fs::path dir;

  void SetUp() override {
    std::string pattern = (fs::path(testing::TempDir()) / "avg_player_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    if (!HasFailure()) fs::remove_all(dir, ignored);
  }

  fs::path DataDir() const { return dir / "data"; }
  fs::path ScriptPath() const { return dir / "script.txt"; }

  PlayerResult Run(const PlayerRequest& request) const {
    std::vector<std::string> args;
    if (!request.bare) {
      args = {"--headless", "--packed-dir", request.packedDir, "--data-dir",
              request.dataDir.empty() ? DataDir().string() : request.dataDir};
      if (request.frames >= 0) args.insert(args.end(), {"--frames", std::to_string(request.frames)});
      if (!request.script.empty()) {
        std::ofstream(ScriptPath()) << request.script;
        args.insert(args.end(), {"--input", ScriptPath().string()});
      }
    }
    args.insert(args.end(), request.args.begin(), request.args.end());
    // A run that falls back to the default data folder must not reach the
    // real one; no window, no sound device.
    const std::vector<std::string> env = {"XDG_DATA_HOME=" + (dir / "xdg-data").string(),
                                          "XDG_CACHE_HOME=" + (dir / "xdg-cache").string(),
                                          "SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    PlayerResult result = SpawnAndWait(AVG_PLAYER_PATH, args, env, request.timeout);
    result.command = "[in " + dir.string() + "] " + result.command;
    return result;
  }

  // Shorthand: headless over the packed sample for `frames` frames.
  PlayerResult Run(int frames, const std::string& script = "", std::vector<std::string> extra = {}) const {
    PlayerRequest request;
    request.frames = frames;
    request.script = script;
    request.args = std::move(extra);
    return Run(request);
  }
};

// A talk window's line without its rich-text mark-up (a glossary word is
// coloured), for comparing it with the script's text.
inline std::string WithoutMarkup(std::string_view text) {
  std::string out;
  bool inTag = false;
  for (char c : text) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) out += c;
  }
  return out;
}

// Input-script steps: `count` taps, each followed by eight frames, low on
// the screen where the talk window takes them (`y` elsewhere).
inline std::string Taps(int count, int y = 620) {
  std::string out;
  for (int i = 0; i < count; ++i) out += "tap 640 " + std::to_string(y) + "\nwait 8\n";
  return out;
}

// From the title, a new game tapped on to the crossing's first choice and
// its second answer, the name route, which leads on to the lantern keeper's
// room.
inline std::string NewGameToTheNameRoute() {
  return "click BtnPreClick\nclick BtnList/BtnStart\n" + Taps(120) + "click group/Menu2\n";
}

}  // namespace avgtest
