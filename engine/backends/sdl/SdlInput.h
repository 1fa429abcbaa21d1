// Turns SDL2 events into the engine's input: touches in view pixels, the back key, background and
// foreground, resizes and quitting.
#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "core/NavigationKey.h"

union SDL_Event;

namespace engine {

class SdlInput {
 public:
  enum class TouchPhase { Began, Moved, Ended, Cancelled };

  // Where the events go; unset members drop theirs. engineSink() binds them to the running engine.
  struct Sink {
    std::function<void(TouchPhase, int count, const int* ids, const float* xs, const float* ys)> touches;
    std::function<void()> backKey;
    std::function<void()> background;
    std::function<void()> foreground;
    std::function<void(int widthPixels, int heightPixels)> resized;
    std::function<void()> quit;
    // F11, or Alt+Enter.
    std::function<void()> toggleFullscreen;
    // Arrows, WASD, Tab, Enter and Space: keyboard play.
    std::function<void(NavigationKey)> navigate;
    // The mouse moved with no button down, in drawable pixels (hover).
    std::function<void(float x, float y)> pointer;
    // The window's picture was lost (exposed, shown again) and must be drawn anew.
    std::function<void()> redraw;
    // Keys the engine does not use (developer shortcuts); SDL key codes.
    std::function<void(int32_t keycode)> otherKey;
  };

  // The view's GLView for touches and resizes, the key dispatcher for the back key, the application
  // for background and foreground. Quit ends the director.
  static Sink engineSink();

  explicit SdlInput(Sink sink) : sink_(std::move(sink)) {}

  // Window and drawable sizes, so that mouse and finger positions come out in drawable pixels.
  void setSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
  void handleEvent(const SDL_Event& event);
  // Handles every queued event; false once quitting was asked for.
  bool pump();
  // Sleeps until an event arrives or the time is up (no CPU used meanwhile), then handles what came.
  bool waitAndPump(int timeoutMs);
  // Wakes a waitAndPump from any thread (an empty event); the main-thread queue's wake handler.
  static void wake();
  bool quitRequested() const { return quit_; }
  // The way out of the player: touches are cancelled and the background handler runs, even when the
  // window is already in the background (a replay or a minimised window may have skipped its save), so
  // that every exit saves exactly as leaving the screen does.
  void leave();
  bool inBackground() const { return background_; }
  Sink& sink() { return sink_; }

 private:
  void touch(TouchPhase phase, int id, float x, float y);
  void key(const SDL_Event& event);
  void enterBackground();
  void enterForeground();
  void cancelAllTouches();

  Sink sink_;
  float scaleX_ = 1, scaleY_ = 1;
  float drawableW_ = 0, drawableH_ = 0;
  bool mouseDown_ = false;
  float lastMouseX_ = 0, lastMouseY_ = 0;
  // SDL finger id → the small touch id the engine sees (Android numbers touches from 0).
  std::map<int64_t, int> fingers_;
  std::map<int, std::pair<float, float>> lastFinger_;
  bool background_ = false;
  bool minimized_ = false;
  bool quit_ = false;
};

}  // namespace engine
