#include "engine/core/Log.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// Lines are gathered and written together (one write for many lines instead
// of one per line); Log.h says when. This much waiting is written at once.
constexpr std::size_t kPendingFlushBytes = 64 * 1024;
// And a line that finds lines waiting this long writes them with itself, so
// a long frame (a load) that logs as it goes does not keep them back.
constexpr auto kPendingAge = std::chrono::milliseconds(30);

struct LogState {
  ~LogState();  // at exit: what waits reaches the file
  std::mutex mutex;
  LogLevel console = LogLevel::Info;
  FILE* file = nullptr;
  std::string path;
  std::size_t fileSize = 0;  // bytes in the open file, for the cap
  std::size_t cap = Log::kDefaultFileCap;
  bool writeFailing = false;  // told once on standard error, until a write works again
  bool partLine = false;      // a failed write left part of a line: the next one starts a new line
  std::string pending;  // whole lines not written to the file yet
  std::string consolePending;  // and to standard error
  std::chrono::steady_clock::time_point waitingSince{};  // the oldest waiting line's time
  std::vector<std::pair<int, Log::Handler>> handlers;
  int nextId = 1;
  std::array<int, 4> counts{};
  std::array<std::string, 4> last;
  bool inHandler = false;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Error: return "[E] ";
    case LogLevel::Warning: return "[W] ";
    case LogLevel::Info: return "[I] ";
    case LogLevel::Debug: return "[D] ";
  }
  return "";
}

// Unbuffered by stdio: the lines are gathered in `pending` and each flush is
// one write, so that a flush either reaches the file whole or is known to
// have failed (nothing half-kept in a buffer to come out later).
FILE* OpenForAppend(const std::string& path, std::size_t& size) {
  FILE* f = std::fopen(path.c_str(), "a");
  if (!f) return nullptr;
  std::setvbuf(f, nullptr, _IONBF, 0);
  size = 0;
  if (std::fseek(f, 0, SEEK_END) == 0) {
    const long at = std::ftell(f);
    if (at > 0) size = static_cast<std::size_t>(at);
  }
  return f;
}

void TellFailure(LogState& s, const char* what, int error) {
  if (s.writeFailing) return;
  s.writeFailing = true;
  std::fprintf(stderr, "[E] Log file %s: %s (%s); the file misses lines until writing works again\n",
               s.path.c_str(), what, std::strerror(error));
}

// Keeps the file under the cap: the full file becomes "<path>.old" and a new
// one starts. When the rename fails the file is started afresh in place (its
// lines are lost, but the disk does not fill).
void Rotate(LogState& s) {
  std::fclose(s.file);
  s.file = nullptr;
  const std::string old = s.path + ".old";
  const bool renamed = std::rename(s.path.c_str(), old.c_str()) == 0;
  const int renameError = errno;
  s.file = renamed ? OpenForAppend(s.path, s.fileSize) : std::fopen(s.path.c_str(), "w");
  if (s.file && !renamed) {
    std::setvbuf(s.file, nullptr, _IONBF, 0);
    s.fileSize = 0;
  }
  if (!s.file) TellFailure(s, "cannot be opened again after reaching its size cap", errno);
  else if (!renamed) TellFailure(s, "cannot be renamed to .old at its size cap, started afresh", renameError);
}

// Writes the waiting lines in one write. Lines a failed write did not take
// are dropped (the failure is told), so the file never receives them late.
void FlushFile(LogState& s) {
  if (s.pending.empty()) return;
  if (!s.file) {
    s.pending.clear();
    return;
  }
  errno = 0;
  const std::size_t written = std::fwrite(s.pending.data(), 1, s.pending.size(), s.file);
  s.fileSize += written;
  const bool whole = written == s.pending.size();
  s.pending.clear();
  if (whole) {
    s.partLine = false;
    if (s.writeFailing) {
      s.writeFailing = false;
      std::fprintf(stderr, "[I] Log file %s: writing again\n", s.path.c_str());
    }
    return;
  }
  const int error = errno ? errno : EIO;
  std::clearerr(s.file);
  if (written > 0) s.partLine = true;
  TellFailure(s, "a write failed", error);
}

void CatchFatalSignals();

void FlushPending(LogState& s) {
  s.waitingSince = {};
  if (!s.consolePending.empty()) {
    std::fwrite(s.consolePending.data(), 1, s.consolePending.size(), stderr);
    std::fflush(stderr);
    s.consolePending.clear();
  }
  FlushFile(s);
}

void WriteToConsole(LogState& s, LogLevel level, std::string_view text) {
  CatchFatalSignals();
  s.consolePending.append(Prefix(level));
  s.consolePending.append(text);
  s.consolePending.push_back('\n');
  if (level == LogLevel::Error || s.consolePending.size() >= kPendingFlushBytes) FlushPending(s);
}

void WriteToFile(LogState& s, LogLevel level, std::string_view text) {
  const std::size_t size = (s.partLine && s.pending.empty() ? 1 : 0) + 4 + text.size() + 1;
  if (s.fileSize + s.pending.size() > 0 && s.fileSize + s.pending.size() + size > s.cap) {
    FlushFile(s);
    Rotate(s);
    if (!s.file) return;
  }
  // Built by push_back and append only: GCC 12 at -O3 reports a false
  // overlap (-Wrestrict) for assign from a literal into a reused string.
  if (s.partLine && s.pending.empty()) s.pending.push_back('\n');
  s.pending.append(Prefix(level));
  s.pending.append(text);
  s.pending.push_back('\n');
  if (level == LogLevel::Error || s.pending.size() >= kPendingFlushBytes) FlushPending(s);
}

// A fatal signal: what waits is written as it stands (no lock can be taken
// here), then the signal goes on to the handler that was there before us,
// or to its default action.
struct sigaction g_previous[NSIG];
// Only the signals a crash raises: a stop asked for from outside (SIGINT,
// SIGTERM) keeps whatever handling the program or SDL gives it, and loses at
// most the lines of the frame it came in.
constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void WriteAll(int fd, std::string& bytes) {
  const char* at = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, at, left);
    if (n <= 0) break;
    at += n;
    left -= static_cast<std::size_t>(n);
  }
  bytes.clear();
}

void OnFatalSignal(int sig, siginfo_t* info, void* /*context*/) {
  LogState& s = State();
  WriteAll(STDERR_FILENO, s.consolePending);
  if (s.file) WriteAll(fileno(s.file), s.pending);
  sigaction(sig, &g_previous[sig], nullptr);
  // A fault comes back when the instruction runs again; a sent signal is
  // sent again (it is blocked here, so it arrives as this handler returns).
  const bool fault = info && info->si_code > 0 && sig != SIGABRT;
  if (!fault) raise(sig);
}

void CatchFatalSignals() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int sig : kFatalSignals) {
      struct sigaction now {};
      if (sigaction(sig, nullptr, &now) != 0) continue;
      // A signal the program chose to ignore stays ignored.
      if (!(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN) continue;
      struct sigaction ours {};
      ours.sa_sigaction = &OnFatalSignal;
      ours.sa_flags = SA_SIGINFO | SA_ONSTACK;
      sigemptyset(&ours.sa_mask);
      if (sigaction(sig, &ours, &g_previous[sig]) != 0) g_previous[sig] = now;
    }
  });
}

LogState::~LogState() {
  std::lock_guard lock(mutex);
  FlushPending(*this);
}

}  // namespace

void Log::Write(LogLevel level, LogKind kind, std::string_view text) {
  LogState& s = State();
  std::vector<Handler> handlers;
  {
    std::lock_guard lock(s.mutex);
    auto idx = static_cast<size_t>(level);
    s.counts[idx]++;
    s.last[idx].assign(text);
    const bool waiting = !s.pending.empty() || !s.consolePending.empty();
    if (s.file) WriteToFile(s, level, text);
    if (level <= s.console) WriteToConsole(s, level, text);
    if (!s.pending.empty() || !s.consolePending.empty()) {
      const auto now = std::chrono::steady_clock::now();
      if (!waiting) s.waitingSince = now;
      else if (now - s.waitingSince >= kPendingAge) FlushPending(s);
    }
    if (s.inHandler || s.handlers.empty()) return;  // a handler that logs must not recurse
    handlers.reserve(s.handlers.size());
    for (auto& h : s.handlers) handlers.push_back(h.second);
    s.inHandler = true;
  }
  std::string line(text);
  for (auto& h : handlers) {
    try {
      h(line, std::string(), kind);
    } catch (...) {
      // A faulty handler must not take the log down with it.
    }
  }
  std::lock_guard lock(s.mutex);
  s.inHandler = false;
}

void Log::Error(std::string_view text) { Write(LogLevel::Error, LogKind::Error, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, LogKind::Warning, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, LogKind::Message, text); }
void Log::Debug(std::string_view text) { Write(LogLevel::Debug, LogKind::Message, text); }
void Log::Exception(std::string_view text) { Write(LogLevel::Error, LogKind::Exception, text); }
void Log::Assert(std::string_view text) { Write(LogLevel::Error, LogKind::Assert, text); }

void Log::SetConsoleLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().console = level;
}

LogLevel Log::ConsoleLevel() {
  std::lock_guard lock(State().mutex);
  return State().console;
}

void Log::Flush() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  FlushPending(s);
}

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  FlushPending(s);
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  s.path = path;
  s.writeFailing = false;
  s.partLine = false;
  s.fileSize = 0;
  if (path.empty()) return true;
  s.file = OpenForAppend(path, s.fileSize);
  if (s.file) CatchFatalSignals();
  return s.file != nullptr;
}

void Log::SetFileCap(std::size_t bytes) {
  std::lock_guard lock(State().mutex);
  State().cap = bytes ? bytes : kDefaultFileCap;
}

std::size_t Log::FileCap() {
  std::lock_guard lock(State().mutex);
  return State().cap;
}

int Log::AddHandler(Handler handler) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.handlers.emplace_back(id, std::move(handler));
  return id;
}

void Log::RemoveHandler(int id) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.handlers, [id](const auto& h) { return h.first == id; });
}

int Log::Count(LogLevel level) {
  std::lock_guard lock(State().mutex);
  return State().counts[static_cast<size_t>(level)];
}

void Log::ResetCounts() {
  std::lock_guard lock(State().mutex);
  State().counts.fill(0);
  for (auto& l : State().last) l.clear();
}

std::string Log::LastLine(LogLevel level) {
  std::lock_guard lock(State().mutex);
  return State().last[static_cast<size_t>(level)];
}

}  // namespace engine
