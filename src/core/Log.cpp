/*
 * Builds the framework's log lines and hands them to the engine log. Ordinary messages pass the
 * threshold in DoLog, get a time prefix and are routed by level in Write. Errors take a longer
 * path through LogErrorWithStack: standard output first, then the engine log, then the subscribed
 * handlers. LogException turns an exception into text and joins that same path.
 */
#include "src/core/Log.h"

#include <cstdio>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Clock.h"

namespace avg {
namespace {

struct ErrorEvent {
  std::vector<std::pair<int, Log::ErrorHandler>> handlers;
  // Ids only count up, so a stale id never removes a later handler.
  int nextId = 1;
};

// Built on first call, so code running during static initialisation can already subscribe.
ErrorEvent& Errors() {
  static ErrorEvent event;
  return event;
}

const std::string kSeparator(65, '=');

}  // namespace

namespace {
constexpr std::size_t kTimePrefixSize = 15;

// Needs a value that is not negative; 7 gives "07". No terminator is written.
void TwoDigits(char* at, int v) {
  at[0] = static_cast<char>('0' + v / 10 % 10);
  at[1] = static_cast<char>('0' + v % 10);
}
}  // namespace

void Log::AppendTimePrefix(std::string& line) {
  engine::LocalTime t = engine::Clock::Now();
  // "[HH:mm:ss.ffff]": four digits of the second's fraction. Built by hand:
  // every line written pays for it.
  char time[16] = {'[', 0, 0, ':', 0, 0, ':', 0, 0, '.', 0, 0, 0, 0, ']'};
  // Clamped to 0..99, because TwoDigits would turn a negative value into characters that are not
  // digits.
  const int hour = t.hour < 0 ? 0 : t.hour % 100, minute = t.minute < 0 ? 0 : t.minute % 100,
            second = t.second < 0 ? 0 : t.second % 100;
  // Milliseconds scaled to four digits: 7 becomes 70, written as "00" and "70", so ".0070". The
  // last digit is always 0.
  const int fraction = t.millisecond < 0 ? 0 : t.millisecond % 1000 * 10;
  TwoDigits(time + 1, hour);
  TwoDigits(time + 4, minute);
  TwoDigits(time + 7, second);
  TwoDigits(time + 10, fraction / 100);
  TwoDigits(time + 12, fraction % 100);
  // The explicit length leaves out the array's sixteenth, zero byte.
  line.append(time, kTimePrefixSize);
}

std::string Log::Line(std::string_view message, LogLevel level) {
  std::string line;
  // The 4 covers the two pairs of line breaks around the separator.
  line.reserve(kTimePrefixSize + message.size() + (level == LogLevel::Error ? kSeparator.size() + 4 : 0));
  AppendTimePrefix(line);
  line.append(message);
  if (level == LogLevel::Error) {
    line.append("\n\n");
    line.append(kSeparator);
    line.append("\n\n");
  }
  return line;
}

void Log::Write(const std::string& line, LogLevel level) {
  switch (level) {
    case LogLevel::Trace:
    case LogLevel::Warning: engine::Log::Warning(line); break;
    case LogLevel::Error: engine::Log::Error(line); break;
    default: engine::Log::Info(line); break;
  }
}

void Log::DoLog(std::string_view szMsg, std::initializer_list<engine::FormatArg> args, LogLevel level) {
  if (s_logLevel > level) return;
  // The line as Line makes it (these levels add nothing after the message),
  // formatted straight behind its time.
  std::string line;
  AppendTimePrefix(line);
  engine::FormatArgsTo(line, szMsg, std::span<const engine::FormatArg>(args.begin(), args.size()));
  Write(line, level);
}

void Log::LogErrorWithStack(std::string_view err, std::source_location where) {
  std::string text = engine::Format("[ERROR]{0}\n\n{1}:{2}\t{3}", err, where.file_name(),
                                    static_cast<std::uint64_t>(where.line()), where.function_name());
  // The log's waiting lines reach standard error first, so that a terminal
  // showing both streams shows them in the order they were written.
  engine::Log::Flush();
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  // The threshold governs only the engine log; standard output and the handlers get every error.
  if (s_logLevel <= LogLevel::Error) Write(Line(text, LogLevel::Error), LogLevel::Error);
  // Copied first: a handler may unsubscribe.
  auto handlers = Errors().handlers;
  // Handlers receive the bare message, without the "[ERROR]" mark or the location.
  std::string message(err);
  for (auto& h : handlers) h.second(message);
}

void Log::LogException(const std::exception& e, std::source_location where) {
  std::string text = engine::Format("Exception: {0}", e.what());
  try {
    // Throws only when e carries a nested exception. One level is unwrapped, and a nested object
    // not derived from std::exception adds nothing.
    std::rethrow_if_nested(e);
  } catch (const std::exception& inner) {
    text += engine::Format(" InnerException: {0}", inner.what());
  } catch (...) {
  }
  text += engine::Format(" , {0}:{1}", where.file_name(), static_cast<std::uint64_t>(where.line()));
  // Passing where on keeps the original reporter; the default argument would name this line.
  LogErrorWithStack(text, where);
}

void Log::Plain::Debug(std::string_view line) { engine::Log::Debug(line); }
void Log::Plain::Info(std::string_view line) { engine::Log::Info(line); }
void Log::Plain::Warning(std::string_view line) { engine::Log::Warning(line); }
void Log::Plain::Error(std::string_view line) { engine::Log::Error(line); }

int Log::AddLogErrorEvent(ErrorHandler handler) {
  int id = Errors().nextId++;
  Errors().handlers.emplace_back(id, std::move(handler));
  return id;
}

void Log::RemoveLogErrorEvent(int id) {
  std::erase_if(Errors().handlers, [id](const auto& h) { return h.first == id; });
}

}  // namespace avg
