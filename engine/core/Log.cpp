#include "engine/core/Log.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel console = LogLevel::Info;
  FILE* file = nullptr;
  std::string path;
  std::size_t fileSize = 0;  // bytes in the open file, for the cap
  std::size_t cap = Log::kDefaultFileCap;
  bool writeFailing = false;  // told once on standard error, until a write works again
  bool partLine = false;      // a failed write left part of a line: the next one starts a new line
  std::string line;  // reused: one buffer for every line written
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

// Unbuffered, so that a line either reaches the file whole in one write or
// is known to have failed (nothing half-kept in a buffer to come out later).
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

void WriteToFile(LogState& s, LogLevel level, std::string_view text) {
  // Built by push_back and append only: GCC 12 at -O3 reports a false
  // overlap (-Wrestrict) for assign from a literal into a reused string.
  s.line.clear();
  if (s.partLine) s.line.push_back('\n');
  s.line.append(Prefix(level));
  s.line.append(text);
  s.line.push_back('\n');
  if (s.fileSize > 0 && s.fileSize + s.line.size() > s.cap) {
    Rotate(s);
    if (!s.file) return;
  }
  errno = 0;
  const std::size_t written = std::fwrite(s.line.data(), 1, s.line.size(), s.file);
  s.fileSize += written;
  if (written == s.line.size()) {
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

}  // namespace

void Log::Write(LogLevel level, LogKind kind, std::string_view text) {
  LogState& s = State();
  std::vector<Handler> handlers;
  {
    std::lock_guard lock(s.mutex);
    auto idx = static_cast<size_t>(level);
    s.counts[idx]++;
    s.last[idx].assign(text);
    if (level <= s.console) {
      std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file) WriteToFile(s, level, text);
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

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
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
