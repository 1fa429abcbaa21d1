// The C API's log levels (FIZZLET_LOG_*) and the engine's, each as the other.
#include "LogLevels.h"

#include "fizzlet/fizzlet.h"

using engine::LogLevel;

LogLevel engineLogLevel(int level) {
  if (level <= FIZZLET_LOG_DEBUG) return LogLevel::Debug;
  if (level == FIZZLET_LOG_WARNING) return LogLevel::Warning;
  if (level >= FIZZLET_LOG_ERROR) return LogLevel::Error;
  return LogLevel::Info;
}

int hostLogLevel(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return FIZZLET_LOG_DEBUG;
    case LogLevel::Info:
      return FIZZLET_LOG_INFO;
    case LogLevel::Warning:
      return FIZZLET_LOG_WARNING;
    case LogLevel::Error:
      return FIZZLET_LOG_ERROR;
  }
  return FIZZLET_LOG_INFO;
}
