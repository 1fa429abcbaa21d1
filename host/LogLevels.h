// The C API's log levels (FIZZLET_LOG_*) and the engine's, each as the other.
#pragma once
#include "base/Log.h"

// Below debug is debug, above error is error; a number between that names no level is info.
engine::LogLevel engineLogLevel(int hostLevel);
int hostLogLevel(engine::LogLevel level);
