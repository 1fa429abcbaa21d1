// Formats log lines and hands them to the current sink.
#include "Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "TextFormat.h"

namespace engine {
namespace {

// Filters, formats and delivers log lines. The public functions differ only in how they obtain the
// level and then meet in vlog, which drops lines below the minimum, expands the format and passes
// the text to the sink or to stderr. The mutex, the sink and the level are function-local statics,
// so they exist from their first use, even during static initialisation.
std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}
LogSink& currentSink() {
  static LogSink sink;
  return sink;
}
LogLevel& minimumLevel() {
  static LogLevel level = LogLevel::Info;
  return level;
}

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "D";
    case LogLevel::Info:
      return "I";
    case LogLevel::Warning:
      return "W";
    case LogLevel::Error:
      return "E";
  }
  return "?";
}

void vlog(LogLevel level, const char* format, va_list args) {
  // Tested before formatting, so a dropped line costs no text expansion.
  if (level < minimumLevel()) return;
  bool formatted = false;
  std::string line = formatTextV(format, args, &formatted);
  // A format that cannot be expanded is still worth seeing as written.
  if (!formatted && format) line = format;
  // Held while the sink runs, so lines arrive one at a time. The mutex is not recursive: a sink
  // must not log or replace the sink itself.
  std::lock_guard<std::mutex> lock(sinkMutex());
  if (currentSink()) {
    currentSink()(level, line);
  } else {
    fprintf(stderr, "[fizzlet %s] %s\n", levelName(level), line.c_str());
  }
}

}  // namespace

void log(LogLevel level, const char* format, ...) {
  va_list args;
  va_start(args, format);
  vlog(level, format, args);
  va_end(args);
}

// A variadic function cannot pass its "..." on to log(), so each wrapper opens its own va_list and
// calls vlog.
#define FIZZ_DEFINE_LOG(name, level)   \
  void name(const char* format, ...) { \
    va_list args;                      \
    va_start(args, format);            \
    vlog(level, format, args);         \
    va_end(args);                      \
  }
FIZZ_DEFINE_LOG(logInfo, LogLevel::Info)
FIZZ_DEFINE_LOG(logWarning, LogLevel::Warning)
FIZZ_DEFINE_LOG(logError, LogLevel::Error)
#undef FIZZ_DEFINE_LOG

LogSink setLogSink(LogSink sink) {
  // Waits for a line being delivered, so the old sink is not swapped out in the middle of a call.
  std::lock_guard<std::mutex> lock(sinkMutex());
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

void setLogLevel(LogLevel minimum) {
  minimumLevel() = minimum;
}

}  // namespace engine
