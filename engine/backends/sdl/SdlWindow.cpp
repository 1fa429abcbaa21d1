// A desktop window with an OpenGL ES 2.0 context, on SDL2.
#include "backends/sdl/SdlWindow.h"

#include <SDL.h>

#include "base/Log.h"

namespace engine {

std::unique_ptr<SdlWindow> SdlWindow::create(const Options& options) {
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  window->options_ = options;
  if (window->options_.width <= 0 || window->options_.height <= 0) {
    logWarning("sdl: window size %dx%d is not usable; using 480x800", options.width, options.height);
    window->options_.width = 480;
    window->options_.height = 800;
  }
  // The GL calls go straight to libGLESv2, which with GLX would need an extension; EGL is what
  // both Mesa and the offscreen driver speak.
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    logError("sdl: no video: %s", SDL_GetError());
    return nullptr;
  }
  window->videoInitialised_ = true;
  if (!window->open()) return nullptr;
  return window;
}

SdlWindow::~SdlWindow() {
  close();
  if (videoInitialised_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::open() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options_.resizable) flags |= SDL_WINDOW_RESIZABLE;
  hidden_ = options_.hiddenUntilFirstSwap;
  if (hidden_) flags |= SDL_WINDOW_HIDDEN;
  window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options_.width,
                             options_.height, flags);
  if (!window_) {
    logError("sdl: cannot open a window: %s", SDL_GetError());
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    logError("sdl: no OpenGL ES 2.0 context: %s", SDL_GetError());
    SDL_DestroyWindow(window_);
    window_ = nullptr;
    return false;
  }
  SDL_GL_MakeCurrent(window_, context_);
  if (options_.vsync) SDL_GL_SetSwapInterval(1);
  return true;
}

void SdlWindow::close() {
  if (context_) {
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    context_ = nullptr;
  }
  if (window_) {
    SDL_DestroyWindow(window_);
    window_ = nullptr;
  }
}

bool SdlWindow::recreate() {
  // A fullscreen window has the desktop's size: the new one gets the windowed size kept when it went
  // fullscreen, and goes fullscreen again, as the player had it.
  const bool fullscreen = isFullscreen();
  if (window_ && !fullscreen) SDL_GetWindowSize(window_, &options_.width, &options_.height);
  close();
  if (!open()) return false;
  if (fullscreen) setFullscreen(true);
  return true;
}

void SdlWindow::makeCurrent() {
  if (window_ && context_) SDL_GL_MakeCurrent(window_, context_);
}

void SdlWindow::swap() {
  if (!window_) return;
  if (hidden_) {
    // The picture is rendered to the end while the window is still hidden (a software rasteriser
    // works at the swap), then the window is mapped (SDL waits for that) and the picture goes up.
    using Finish = void (*)();
    if (auto finish = reinterpret_cast<Finish>(SDL_GL_GetProcAddress("glFinish"))) finish();
    hidden_ = false;
    SDL_ShowWindow(window_);
  }
  SDL_GL_SwapWindow(window_);
}

void SdlWindow::setTitle(const std::string& title) {
  if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

int SdlWindow::drawableWidth() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return w;
}

int SdlWindow::drawableHeight() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return h;
}

bool SdlWindow::isMinimized() const {
  // Hidden until the first swap is not minimised: the first frame must be drawn to show it.
  if (hidden_) return false;
  return window_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

void SdlWindow::setFullscreen(bool fullscreen) {
  if (!window_ || fullscreen == isFullscreen()) return;
  if (fullscreen) SDL_GetWindowSize(window_, &options_.width, &options_.height);
  if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logWarning("sdl: fullscreen could not be switched: %s", SDL_GetError());
    return;
  }
  // Not every driver (nor X without a window manager) gives the window its old size back.
  if (!fullscreen) SDL_SetWindowSize(window_, options_.width, options_.height);
}

bool SdlWindow::isFullscreen() const {
  return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

uint32_t SdlWindow::windowId() const {
  return window_ ? SDL_GetWindowID(window_) : 0;
}

const char* SdlWindow::videoDriver() const {
  const char* name = SDL_GetCurrentVideoDriver();
  return name ? name : "";
}

}  // namespace engine
