// Whether the player can show a window: a display named in the environment, and a real video driver.
#pragma once
#include <string>

namespace fizzlet_desktop {

// Empty when a display is named (DISPLAY or WAYLAND_DISPLAY) or a video driver was chosen through
// SDL_VIDEODRIVER; otherwise the reason, for the player's message.
std::string missingDisplayReason();
// For a windowed run: names the driver for the one display that is set (x11 or wayland), so that SDL
// neither probes the other (and prints its complaints) nor falls back to a driver that shows nothing.
// A driver chosen through SDL_VIDEODRIVER is kept.
void chooseVideoDriver();
// SDL falls back to drivers that show nothing when no display answers; a windowed run refuses them.
bool isInvisibleVideoDriver(const std::string& driver);
// The player's message for a windowed run without a display, naming what was tried.
std::string noDisplayMessage(const std::string& reason);

}  // namespace fizzlet_desktop
