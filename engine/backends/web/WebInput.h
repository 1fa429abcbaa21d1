// Turns the page's html5 events into the engine's input: mouse and touches on the canvas in drawing-
// buffer pixels, Escape/Backspace as the back key, a hidden tab (or leaving the page) as background.
#pragma once
#include <functional>
#include <map>
#include <string>

namespace engine {

class WebInput {
 public:
  // Unset members drop their events; engineSink() binds them to the running engine.
  struct Sink {
    std::function<void(int phase, int id, float x, float y)> touch;  // 0 began, 1 moved, 2 ended, 3 cancelled
    std::function<void()> backKey;
    std::function<void()> background;
    std::function<void()> foreground;
  };
  static Sink engineSink();

  WebInput(const std::string& canvasSelector, int bufferWidth, int bufferHeight, Sink sink);
  ~WebInput();
  WebInput(const WebInput&) = delete;
  WebInput& operator=(const WebInput&) = delete;

  bool inBackground() const { return background_; }

  // Event entry points for the html5 callbacks (C call-backs cannot reach private members).
  void mouse(int phase, float cssX, float cssY);
  void touch(int phase, long identifier, float cssX, float cssY);
  bool key(const char* code);
  void visibility(bool hidden);
  void leavingPage();

 private:
  void toBuffer(float cssX, float cssY, float* x, float* y) const;
  void cancelAll();

  std::string selector_;
  int bufferWidth_, bufferHeight_;
  Sink sink_;
  bool mouseDown_ = false;
  float lastX_ = 0, lastY_ = 0;
  std::map<long, int> touches_;  // browser identifier → engine touch id (the mouse is 0)
  std::map<int, std::pair<float, float>> lastTouch_;
  bool background_ = false;
};

}  // namespace engine
