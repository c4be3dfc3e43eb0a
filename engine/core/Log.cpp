#include "engine/core/Log.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
  std::mutex mutex;
  LogLevel console = LogLevel::Info;
  FILE* file = nullptr;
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
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
      std::fflush(s.file);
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

bool Log::SetFile(const std::string& path) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) {
    std::fclose(s.file);
    s.file = nullptr;
  }
  if (path.empty()) return true;
  s.file = std::fopen(path.c_str(), "a");
  return s.file != nullptr;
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
