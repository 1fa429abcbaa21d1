// Turns the page's html5 events into the engine's input stream (through the shared translator's rules):
// mouse and touches on the canvas in drawing-buffer pixels, keys by their DOM codes, a hidden tab (or
// leaving the page) as background.
#pragma once
#include <functional>
#include <string>

#include "core/InputTranslator.h"

namespace engine {

class WebInput {
 public:
  // Unset members drop their events; engineSink() binds them to the running engine.
  struct Sink {
    std::function<void(const InputEvent&)> input;
    std::function<void()> background;
    std::function<void()> foreground;
  };
  static Sink engineSink();

  WebInput(const std::string& canvasSelector, int bufferWidth, int bufferHeight, Sink sink);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  bool inBackground() const { return background_; }

  enum Phase { kBegan = 0, kMoved = 1, kEnded = 2, kCancelled = 3 };
  // Event entry points for the html5 callbacks (C call-backs cannot reach private members). Mouse
  // cancelled: the pointer left the canvas.
  void mouse(int phase, int button, float cssX, float cssY);
  void touch(int phase, long identifier, float cssX, float cssY);
  bool key(const char* code, bool shift, bool repeat);
  void visibility(bool hidden);
  void leavingPage();

 private:
  void toBuffer(float cssX, float cssY, float* x, float* y) const;

  std::string selector_;
  int bufferWidth_, bufferHeight_;
  Sink sink_;
  InputTranslator translator_;
  bool background_ = false;
};

}  // namespace engine
