// Whether the window's buffer survives a swap: Mesa's software rasterisers draw into a buffer of their
// own, which a GLX swap copies to the window (kept) and which an EGL surface keeps when asked to.
#include "render/gles/SwapKeepsBuffer.h"

#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include <EGL/egl.h>
#include <dlfcn.h>
#endif

namespace engine {

#if !defined(__EMSCRIPTEN__)
namespace {

// EGL is looked up in the process rather than linked: under GLX it need not be there.
template <typename F>
F eglFunction(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

EGLDisplay currentDisplay() {
  using GetDisplay = EGLDisplay (*)();
  static const GetDisplay getDisplay = eglFunction<GetDisplay>("eglGetCurrentDisplay");
  return getDisplay ? getDisplay() : EGL_NO_DISPLAY;
}

EGLSurface currentSurface() {
  using GetSurface = EGLSurface (*)(EGLint);
  static const GetSurface getSurface = eglFunction<GetSurface>("eglGetCurrentSurface");
  return getSurface && currentDisplay() != EGL_NO_DISPLAY ? getSurface(EGL_DRAW) : EGL_NO_SURFACE;
}

}  // namespace
#endif

const void* currentDrawSurface() {
#if defined(__EMSCRIPTEN__)
  return nullptr;
#else
  return currentSurface();
#endif
}

bool swapKeepsBuffer(const char* glRenderer) {
#if defined(__EMSCRIPTEN__)
  (void)glRenderer;
  return false;  // a browser's canvas is cleared after each frame it shows
#else
  // A GPU's swap may flip between buffers of any age, and keeping one costs it a copy: draw whole frames.
  if (!glRenderer || !(std::strstr(glRenderer, "llvmpipe") || std::strstr(glRenderer, "softpipe"))) return false;
  using Query = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint*);
  using Attrib = EGLBoolean (*)(EGLDisplay, EGLSurface, EGLint, EGLint);
  const EGLDisplay display = currentDisplay();
  const EGLSurface surface = currentSurface();
  // No EGL context current: GLX, whose software swap copies the back buffer to the window and keeps it.
  if (display == EGL_NO_DISPLAY || surface == EGL_NO_SURFACE) return true;
  const auto query = eglFunction<Query>("eglQuerySurface");
  const auto attrib = eglFunction<Attrib>("eglSurfaceAttrib");
  if (!query) return false;
  EGLint behaviour = 0;
  if (query(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED) return true;
  // Refused where the surface's configuration cannot keep its buffer.
  if (!attrib || !attrib(display, surface, EGL_SWAP_BEHAVIOR, EGL_BUFFER_PRESERVED)) return false;
  return query(display, surface, EGL_SWAP_BEHAVIOR, &behaviour) && behaviour == EGL_BUFFER_PRESERVED;
#endif
}

}  // namespace engine
