// The player's display check and its message.
#include "DisplayCheck.h"

#include <cstdlib>

namespace fizzlet_desktop {

namespace {
// Decides from the environment whether a window can be shown, picks SDL's driver and words the
// refusal. A variable that is set but empty counts as unset, because the lookup returns an empty
// string for both. A driver already named for SDL ends both environment checks early.
std::string env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

std::string missingDisplayReason() {
  if (!env("SDL_VIDEODRIVER").empty()) return "";
  if (!env("DISPLAY").empty() || !env("WAYLAND_DISPLAY").empty()) return "";
  return "DISPLAY and WAYLAND_DISPLAY are not set";
}

void chooseVideoDriver() {
  if (!env("SDL_VIDEODRIVER").empty()) return;
  const bool x11 = !env("DISPLAY").empty(), wayland = !env("WAYLAND_DISPLAY").empty();
  // With both displays named, or neither, nothing is written and SDL chooses; the final 1 lets the
  // value replace a variable that is present but empty.
  if (x11 && !wayland) setenv("SDL_VIDEODRIVER", "x11", 1);
  if (wayland && !x11) setenv("SDL_VIDEODRIVER", "wayland", 1);
}

bool isInvisibleVideoDriver(const std::string& driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

std::string noDisplayMessage(const std::string& reason) {
  std::string where = env("DISPLAY").empty() ? "" : " (DISPLAY=" + env("DISPLAY") + ")";
  return "no display to open a window on" + where + ": " + reason +
         ".\nStart it from a desktop session, or run without a window: --offscreen, or --frames N --screenshot F.png";
}

}  // namespace fizzlet_desktop
