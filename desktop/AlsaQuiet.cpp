// ALSA's error handler, replaced through dlopen so the player needs no ALSA at build time.
#include "AlsaQuiet.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

#include "base/Log.h"
#include "base/TextFormat.h"

namespace fizzlet_desktop {

namespace {

// The shape of ALSA's snd_lib_error_handler_t.
void alsaToLog(const char* file, int line, const char* function, int err, const char* format, ...) {
  va_list args;
  va_start(args, format);
  const std::string text = engine::formatTextV(format ? format : "", args);
  va_end(args);
  engine::log(engine::LogLevel::Debug, "alsa: %s:%d (%s) %s%s%d", file ? file : "?", line, function ? function : "?",
              text.c_str(), err ? " error " : "", err);
}

}  // namespace

void quietAlsaErrors() {
  // Kept loaded for the whole process: the handler lives in this copy of the library.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
  if (set) set(alsaToLog);
}

}  // namespace fizzlet_desktop
