#pragma once
// The engine log: four levels to standard error and a log file, plus a hook
// that hands every line and its kind to a handler (the framework log uses it).
// The log is the program's, not a run's: its file, handlers and counts stay
// when a runtime ends.
//
// Lines for standard error and the file wait in memory and are written
// together, in order: at the end of a frame once 30 ms have passed since the
// last write (Runtime::Step: a window's every frame; a fast headless run one
// write per 30 ms instead of one per frame), with a line that finds lines
// waiting for 30 ms (a long frame that logs as it goes), at once with an
// error line, when 64 KiB wait, when the file changes or closes, at exit,
// and when the process crashes (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT:
// written, then the signal goes on to the handler before ours). Handlers
// receive each line at once.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Error = 0, Warning = 1, Info = 2, Debug = 3 };

// The kind handed to log handlers; the numbers are part of the contract.
enum class LogKind { Error = 0, Assert = 1, Warning = 2, Message = 3, Exception = 4 };

class Log {
 public:
  using Handler = std::function<void(const std::string& line, const std::string& stack, LogKind kind)>;

  static void Error(std::string_view text);
  static void Warning(std::string_view text);
  static void Info(std::string_view text);
  static void Debug(std::string_view text);
  static void Exception(std::string_view text);
  static void Assert(std::string_view text);
  static void Write(LogLevel level, LogKind kind, std::string_view text);

  // Writes the lines that wait for standard error and the file.
  static void Flush();
  // Lines at or below this level reach standard error (the file gets all).
  static void SetConsoleLevel(LogLevel level);
  static LogLevel ConsoleLevel();
  // Opens (appending) the log file; an empty path closes it. A write that
  // fails (a full disk, a file gone read-only) is told once on standard error,
  // and once more when writing works again. A file that would grow past the
  // cap is renamed to "<path>.old" (replacing an older one) and started
  // afresh, so the log never fills the disk.
  static bool SetFile(const std::string& path);
  static constexpr std::size_t kDefaultFileCap = std::size_t{4} << 20;
  // The cap in bytes (tests set a small one; 0 restores the default).
  static void SetFileCap(std::size_t bytes);
  static std::size_t FileCap();
  // Installs the handler that receives every line; returns an id for removal.
  static int AddHandler(Handler handler);
  static void RemoveHandler(int id);
  // Counts per level since start (tests use them to check that an error was logged).
  static int Count(LogLevel level);
  static void ResetCounts();
  static std::string LastLine(LogLevel level);
};

}  // namespace engine
