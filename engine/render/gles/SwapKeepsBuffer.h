// Whether the window's buffer still holds the last frame after a swap, so a frame may draw only its changes.
#pragma once

namespace engine {

// For the context current on this thread, drawn by the named GL renderer. Asks for a kept buffer where
// the surface can have one at no cost (software rasterisers); false wherever it is not known.
bool swapKeepsBuffer(const char* glRenderer);

// The EGL surface drawn on now (null under GLX or where there is no EGL): a new one starts unknown.
const void* currentDrawSurface();

}  // namespace engine
