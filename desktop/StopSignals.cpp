// The stop signals: a flag and a pipe written by the handler, read by a watcher thread that wakes the loop.
#include "StopSignals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <thread>

namespace fizzlet_desktop {

namespace {

volatile std::sig_atomic_t gRequested = 0;
int gPipe[2] = {-1, -1};

void noteSignal(int) {
  const int saved = errno;
  gRequested = 1;
  const char byte = 1;
  if (write(gPipe[1], &byte, 1) < 0) {
    // The pipe is full: the watcher has bytes to read already.
  }
  errno = saved;
}

}  // namespace

void StopSignals::install(void (*wake)()) {
  if (gPipe[0] >= 0 || pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
  // The reading end blocks; the handler's end never does.
  fcntl(gPipe[0], F_SETFL, 0);
  std::thread([wake] {
    char bytes[16];
    for (;;) {
      const ssize_t got = read(gPipe[0], bytes, sizeof bytes);
      if (got > 0 && wake) wake();
      if (got == 0 || (got < 0 && errno != EINTR)) return;
    }
  }).detach();
  struct sigaction action {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopSignals::requested() {
  return gRequested != 0;
}

}  // namespace fizzlet_desktop
