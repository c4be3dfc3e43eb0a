#pragma once
// The game's one log, over the engine log. The framework's lines carry
// levels: each is prefixed with the local time "[HH:mm:ss.ffff]"; errors also
// go to the standard output and carry the file, line and method of the code
// that reported them. The threshold is Info, so Trace and Debug are never
// written. The game's own lines (Log::Plain) reach the engine log as they are.
// Nothing else in the game writes a log line (cmake/CheckLogging.cmake).
#include <functional>
#include <initializer_list>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Format.h"

namespace avg {

enum class LogLevel { All = 0, Trace = 1, Debug = 2, Info = 3, Warning = 4, Error = 5 };

// A format text together with the place it was written, so an error line can
// name its reporter without walking the stack.
struct LogText {
  template <typename S>
    requires std::is_convertible_v<const S&, std::string_view>
  LogText(const S& text, std::source_location where = std::source_location::current())
      : text(text), where(where) {}
  std::string_view text;
  std::source_location where;
};

class Log {
 public:
  static LogLevel Level() { return s_logLevel; }
  // Whether the program runs inside an authoring editor (never, here).
  static constexpr bool IsOmbraEditor = false;

  template <typename... Args>
  static void Trace(std::string_view log, Args&&... args) {
    DoLog(log, {engine::FormatArg(std::forward<Args>(args))...}, LogLevel::Trace);
  }
  template <typename... Args>
  static void Debug(std::string_view log, Args&&... args) {
    DoLog(log, {engine::FormatArg(std::forward<Args>(args))...}, LogLevel::Debug);
  }
  template <typename... Args>
  static void Info(std::string_view log, Args&&... args) {
    DoLog(log, {engine::FormatArg(std::forward<Args>(args))...}, LogLevel::Info);
  }
  template <typename... Args>
  static void Warning(std::string_view err, Args&&... args) {
    DoLog(err, {engine::FormatArg(std::forward<Args>(args))...}, LogLevel::Warning);
  }
  template <typename... Args>
  static void LogWarning(std::string_view err, Args&&... args) {
    Warning(err, std::forward<Args>(args)...);
  }
  template <typename... Args>
  static void Error(LogText err, Args&&... args) {
    LogErrorWithStack(engine::FormatArgs(err.text, {engine::FormatArg(std::forward<Args>(args))...}), err.where);
  }
  template <typename... Args>
  static void LogError(LogText err, Args&&... args) {
    LogErrorWithStack(engine::FormatArgs(err.text, {engine::FormatArg(std::forward<Args>(args))...}), err.where);
  }
  // "[ERROR]{0}\n\n{1}:{2}\t{3}" with the reporter's file, line and method.
  static void LogErrorWithStack(std::string_view err,
                                std::source_location where = std::source_location::current());
  // "Exception: {0}" with the message, " , " and where it was reported.
  static void LogException(const std::exception& e,
                           std::source_location where = std::source_location::current());

  // Raised with the message of every error.
  using ErrorHandler = std::function<void(const std::string&)>;
  static int AddLogErrorEvent(ErrorHandler handler);
  static void RemoveLogErrorEvent(int id);

  // The written line for a message: the time prefix; an error is also set
  // apart by blank lines and a row of "=", so it stands out in a long log,
  // while the other levels stay one line each.
  static std::string Line(std::string_view message, LogLevel level);

  // The game's own lines, written to the engine log exactly as given: no time
  // prefix, no reporter and no error event.
  struct Plain {
    static void Debug(std::string_view line);
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
  };

 private:
  // The arguments stay on the caller's stack: a line written costs one text.
  static void DoLog(std::string_view szMsg, std::initializer_list<engine::FormatArg> args, LogLevel level);
  // "[HH:mm:ss.ffff]" of the local time now.
  static void AppendTimePrefix(std::string& line);
  static void Write(const std::string& line, LogLevel level);

  static constexpr LogLevel s_logLevel = LogLevel::Info;
};

}  // namespace avg
