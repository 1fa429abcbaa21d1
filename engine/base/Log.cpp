// Formats log lines and hands them to the current sink, holding no lock while the sink runs.
#include "Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <memory>
#include <mutex>

#include "TextFormat.h"

namespace engine {
namespace {

std::mutex& sinkMutex() {
  static std::mutex m;
  return m;
}
// Shared so that a line being delivered keeps its sink alive while another thread replaces it.
std::shared_ptr<LogSink>& currentSink() {
  static std::shared_ptr<LogSink> sink;
  return sink;
}
std::atomic<LogLevel>& minimumLevel() {
  static std::atomic<LogLevel> level{LogLevel::Info};
  return level;
}
// Set while this thread's sink runs: a line the sink itself causes goes to stderr, not round again.
thread_local bool tInsideSink = false;

void toStderr(LogLevel level, const std::string& line);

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
  if (level < minimumLevel()) return;
  bool formatted = false;
  std::string line = formatTextV(format, args, &formatted);
  // A format that cannot be expanded is still worth seeing as written.
  if (!formatted && format) line = format;
  std::shared_ptr<LogSink> sink;
  {
    std::lock_guard<std::mutex> lock(sinkMutex());
    sink = currentSink();
  }
  if (!sink || tInsideSink) return toStderr(level, line);
  tInsideSink = true;
  (*sink)(level, line);
  tInsideSink = false;
}

void toStderr(LogLevel level, const std::string& line) {
  fprintf(stderr, "[fizzlet %s] %s\n", levelName(level), line.c_str());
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
  std::shared_ptr<LogSink> next = sink ? std::make_shared<LogSink>(std::move(sink)) : nullptr;
  std::shared_ptr<LogSink> previous;
  {
    std::lock_guard<std::mutex> lock(sinkMutex());
    previous = std::move(currentSink());
    currentSink() = std::move(next);
  }
  // A copy: a line still being delivered through the old sink may hold it a little longer.
  return previous ? *previous : LogSink();
}

void setLogLevel(LogLevel minimum) {
  minimumLevel() = minimum;
}

}  // namespace engine
