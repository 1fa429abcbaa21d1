// Opening the offscreen window.
#include "support/OffscreenWindow.h"

#include <cstdlib>

namespace offscreen {

// Opens a window that needs no display; the driver variable must be set before SDL starts its
// video system.
std::unique_ptr<engine::SdlWindow> openWindow(int width, int height) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::SdlWindow::Options options;
  options.width = width;
  options.height = height;
  options.vsync = false;
  return engine::SdlWindow::create(options);
}

}  // namespace offscreen
