// A desktop window with an OpenGL ES 2.0 context, on SDL2 (X11, Wayland, or the offscreen driver).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class SdlWindow {
 public:
  struct Options {
    int width = 480;
    int height = 800;
    std::string title = "Fizzlet";
    bool resizable = true;
    bool vsync = true;
    // The window stays hidden until its first swap, so it never shows an empty (black) frame.
    bool hiddenUntilFirstSwap = true;
  };

  // Null (and one log line) when SDL's video or a GLES2 context cannot be had.
  static std::unique_ptr<SdlWindow> create(const Options& options);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Tears down the window and its context and makes new ones of the current size: every GL object
  // is gone afterwards, as when an Android surface is recreated.
  bool recreate();

  void makeCurrent();
  void swap();
  void setTitle(const std::string& title);
  // The framebuffer size in pixels (may differ from the window size on high-density screens).
  int drawableWidth() const;
  int drawableHeight() const;
  bool isMinimized() const;
  // Fullscreen on the window's display at the desktop's resolution (no mode change); the view's
  // show-all policy keeps the design's aspect with borders.
  void setFullscreen(bool fullscreen);
  bool isFullscreen() const;
  uint32_t windowId() const;
  SDL_Window* sdlWindow() const { return window_; }
  // "offscreen", "x11", "wayland"…
  const char* videoDriver() const;

 private:
  SdlWindow() = default;
  bool open();
  void close();

  Options options_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool videoInitialised_ = false;
  bool hidden_ = false;
};

}  // namespace engine
