// The engine's one log function, with levels and a replaceable sink (tests capture lines through it).
#pragma once
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

// printf-style; the line goes to the sink (stderr by default). Never pass secrets or player data.
void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

using LogSink = std::function<void(LogLevel, const std::string&)>;
// Replaces the sink; an empty function restores the default (stderr). Returns the previous sink. The sink
// runs on the logging thread with no lock held, so it may call anything, logging included: a line logged
// while this thread's sink runs goes to stderr instead of round again.
LogSink setLogSink(LogSink sink);
// Lines below this level are dropped (default Info).
void setLogLevel(LogLevel minimum);

}  // namespace engine
