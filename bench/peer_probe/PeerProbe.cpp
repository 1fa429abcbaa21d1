// Starts a program on the X display and reports when its window was mapped and when it first showed
// non-black pixels, in milliseconds after the start; the program keeps running (its pid is printed).
// One method for every program measured: the bench/peers script runs each of them through this probe.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The _NET_WM_PID a window (or a window below it) carries; 0 when none says.
long windowPid(Display* display, Window window) {
  static const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = 0;
  if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) ==
          Success &&
      data && count == 1 && format == 32)
    pid = *reinterpret_cast<long*>(data);
  if (data) XFree(data);
  return pid;
}

// Whether the mapped window shows anything but black (a sparse grid is enough: a drawn frame fills it).
bool showsPixels(Display* display, Window window) {
  XWindowAttributes attributes;
  if (!XGetWindowAttributes(display, window, &attributes) || attributes.map_state != IsViewable) return false;
  XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool lit = false;
  for (int y = 0; y < attributes.height && !lit; y += 8) {
    for (int x = 0; x < attributes.width; x += 8) {
      const unsigned long p = XGetPixel(image, x, y);
      if (((p >> 16) & 0xff) + ((p >> 8) & 0xff) + (p & 0xff) > 24) {
        lit = true;
        break;
      }
    }
  }
  XDestroyImage(image);
  return lit;
}

// Whether pid is the child or runs below it (a program started through a wrapper such as dbus-run-session).
bool descendsFrom(long pid, pid_t child) {
  for (int depth = 0; pid > 1 && depth < 16; ++depth) {
    if (pid == child) return true;
    FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/stat").c_str(), "r");
    if (!f) return false;
    char line[512] = {0};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* close = read ? std::strrchr(line, ')') : nullptr;
    char state = 0;
    long parent = 0;
    if (!close || std::sscanf(close + 1, " %c %ld", &state, &parent) != 2) return false;
    pid = parent;
  }
  return false;
}

int ignoreErrors(Display*, XErrorEvent*) {
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  double timeoutSeconds = 15;
  if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
    timeoutSeconds = std::atof(argv[2]);
    first = 3;
  }
  if (first < argc && std::strcmp(argv[first], "--") == 0) ++first;
  if (first >= argc) {
    std::fprintf(stderr, "usage: peer_probe [--timeout SECONDS] [--] PROGRAM [ARGS...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "peer_probe: no X display\n");
    return 1;
  }
  XSetErrorHandler(ignoreErrors);  // windows come and go while we look at them
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureNotifyMask);
  XSync(display, False);

  const Clock::time_point start = Clock::now();
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    setpgid(0, 0);
    // Our standard output carries the results; the program's own would keep a reader waiting.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, 1);
    execvp(argv[first], argv + first);
    _exit(127);
  }
  std::printf("pid=%d\n", static_cast<int>(child));
  std::fflush(stdout);

  std::vector<Window> mapped;
  long windowOwner = 0;
  double mappedMs = -1, paintedMs = -1;
  while (paintedMs < 0 && msSince(start) < timeoutSeconds * 1000) {
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type != MapNotify || event.xmap.override_redirect) continue;
      const long pid = windowPid(display, event.xmap.window);
      if (pid != 0 && !descendsFrom(pid, child)) continue;  // another program's window
      if (pid != 0) windowOwner = pid;
      if (mappedMs < 0) mappedMs = msSince(start);
      mapped.push_back(event.xmap.window);
    }
    for (Window window : mapped) {
      if (showsPixels(display, window)) {
        paintedMs = msSince(start);
        break;
      }
    }
    int status = 0;
    if (waitpid(child, &status, WNOHANG) == child) {
      std::fprintf(stderr, "peer_probe: %s ended before it painted\n", argv[first]);
      return 1;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // The process that owns the window (the program itself when it was started through a wrapper).
  std::printf("window_pid=%ld\nmapped_ms=%.1f\npainted_ms=%.1f\n", windowOwner ? windowOwner : static_cast<long>(child),
              mappedMs, paintedMs);
  XCloseDisplay(display);
  return paintedMs < 0 ? 1 : 0;
}
