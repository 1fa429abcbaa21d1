// Turns SDL2 events into the engine's input stream (through the shared translator's rules): touches in
// drawable pixels, keys by their DOM names, hover; and the window's background, foreground, resizes and
// quitting.
#pragma once
#include <cstdint>
#include <functional>

#include "core/InputEvent.h"
#include "core/InputTranslator.h"

union SDL_Event;

namespace engine {

class SdlInput {
 public:
  // Where the events go; unset members drop theirs. engineSink() binds them to the running engine.
  struct Sink {
    // Touches, keys and hover, as the translator makes them.
    std::function<void(const InputEvent&)> input;
    std::function<void()> background;
    std::function<void()> foreground;
    std::function<void(int widthPixels, int heightPixels)> resized;
    std::function<void()> quit;
    // F11, or Alt+Enter.
    std::function<void()> toggleFullscreen;
    // The window's picture was lost (exposed, shown again) and must be drawn anew.
    std::function<void()> redraw;
    // Keys the engine does not use (developer shortcuts); SDL key codes.
    std::function<void(int32_t keycode)> otherKey;
  };

  // Input into the input stream; background, foreground and resizes as the stream's host events (so
  // that a recording keeps them). Quit ends the director.
  static Sink engineSink();

  explicit SdlInput(Sink sink);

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
  // The DOM name of an SDL key (what the translator's table knows), or null.
  static const char* codeName(int scancode);

 private:
  void key(const SDL_Event& event);
  void enterBackground();
  void enterForeground();

  Sink sink_;
  InputTranslator translator_;
  float scaleX_ = 1, scaleY_ = 1;
  float drawableW_ = 0, drawableH_ = 0;
  bool background_ = false;
  bool minimized_ = false;
  bool quit_ = false;
};

}  // namespace engine
