// Whether the window's buffer survives a swap: Mesa's software rasterisers draw into a buffer of their
// own, which a GLX swap copies to the window (kept) and which an EGL surface keeps when asked to.
#include "render/gles/SwapKeepsBuffer.h"

#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <EGL/egl.h>
#include <dlfcn.h>
#endif

namespace engine {

bool swapKeepsBuffer(const char* glRenderer) {
#if defined(__EMSCRIPTEN__)
  (void)glRenderer;
  return false;  // a browser's canvas is cleared after each frame it shows
#else
  // A GPU's swap may flip between buffers of any age, and keeping one costs it a copy: draw whole frames.
  if (!glRenderer || !(std::strstr(glRenderer, "llvmpipe") || std::strstr(glRenderer, "softpipe"))) return false;
  // EGL is looked up in the process rather than linked: under GLX it need not be there.
  using GetDisplay = EGLDisplay (*)();
  using GetSurface = EGLSurface (*)(EGLint);
  using Query = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint*);
  using Attrib = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint);
  auto getDisplay = reinterpret_cast<GetDisplay>(dlsym(RTLD_DEFAULT, "eglGetCurrentDisplay"));
  auto getSurface = reinterpret_cast<GetSurface>(dlsym(RTLD_DEFAULT, "eglGetCurrentSurface"));
  EGLDisplay display = getDisplay ? getDisplay() : EGL_NO_DISPLAY;
  EGLSurface surface = getSurface && display != EGL_NO_DISPLAY ? getSurface(EGL_DRAW) : EGL_NO_SURFACE;
  // No EGL context current: GLX, whose software swap copies the back buffer to the window and keeps it.
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return true;
  auto query = reinterpret_cast<Query>(dlsym(RTLD_DEFAULT, "eglQuerySurface"));
  auto attrib = reinterpret_cast<Attrib>(dlsym(RTLD_DEFAULT, "eglSurfaceAttrib"));
  if (!query) return false;
  EGLint behaviour = 0;
  if (query(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED) return true;
  // Refused where the surface's configuration cannot keep its buffer.
  if (!attrib || !attrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)) return false;
  return query(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
#endif
}

}  // namespace engine
