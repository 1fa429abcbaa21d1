// An offscreen SDL window with a current GLES2 context (SDL's offscreen video driver on Mesa): the one
// way the render tests and the benchmarks get a surface to draw on without a display.
#pragma once
#include <memory>

#include "backends/sdl/SdlWindow.h"

namespace offscreen {

// A width x height window without vsync; null where no GLES2 context can be made.
std::unique_ptr<engine::SdlWindow> openWindow(int width, int height);

}  // namespace offscreen
