// SIGINT, SIGTERM and SIGHUP end the player as closing its window does (the way out saves). The handler only
// notes the signal and writes a byte to a pipe; a watcher thread then wakes the frame loop, whose wait on the
// window's events has no end at rest, because waking it is not something a signal handler may do.
#pragma once

namespace fizzlet_desktop {

class StopSignals {
 public:
  // Installs the handlers and starts the watcher, which calls wake (any thread may) after each signal.
  static void install(void (*wake)());
  static bool requested();
};

}  // namespace fizzlet_desktop
