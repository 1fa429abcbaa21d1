// Paces a host-owned frame loop: frames at the director's interval while something moves, at a slow
// decoration's own rate when only that moves, and none while nothing is due, waiting for input instead.
#pragma once
#include <chrono>
#include <functional>

namespace engine {

class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  struct Hooks {
    std::function<Clock::time_point()> now;             // default: the steady clock
    std::function<void(Clock::time_point)> sleepUntil;  // default: the thread sleeps
    // Sleeps until an input event (or a posted task) arrives or timeoutMs is up; default: sleeps.
    std::function<void(int timeoutMs)> waitForInput;
    // Sees, and may change, each frame's step just before the frame runs (a recording of the steps).
    std::function<void(float* step)> beforeStep;
  };
  // A frame stepped by more than this (a stall: a debugger, a dragged window, a slow frame) is cut to it,
  // on every host. No longer than the game's shortest timed pieces (0.1 s actions, decorations drawn every
  // 0.1 s or more): the scheduler fires a repeating timer at most once a step and an action sees one sample
  // a step, so after a stall each still runs every phase and loses no tick; the time beyond is dropped.
  static constexpr double kMaxStepSeconds = 0.1;
  // The longest wait for input without a frame, so that a host polling nothing else still checks in.
  static constexpr int kMaxIdleWaitMs = 1000;

  FramePacer();
  explicit FramePacer(Hooks hooks);

  // Returns when the next frame is due. While something moves it sleeps to the next frame time; else it
  // waits for input until the next timer or decoration frame, and then never runs before one frame
  // interval has passed since the last frame, so that a stream of input events cannot speed frames up.
  void waitForNextFrame();
  // Runs one frame through the director with the step it is due and reports whether it drew a picture
  // (the host presents only then). Time spent idle goes to the director as idle time first, so that a
  // touch after a long wait starts its actions with an ordinary step.
  bool runFrame();
  // The next frame starts afresh: the time since the last one (in the background, minimised) is dropped.
  void restart() { started_ = false; }

  // The step the last frame got and the idle time handed over before it, in seconds.
  float lastStep() const { return lastStep_; }
  float lastIdleTime() const { return lastIdle_; }
  // Whether frames follow each other at the frame interval (something moves) rather than on demand.
  bool isMoving() const { return moving_; }

 private:
  double frameInterval() const;

  Hooks hooks_;
  Clock::time_point last_{};
  bool started_ = false;
  bool moving_ = true;
  double nextDelay_ = 0;
  float lastStep_ = 0;
  float lastIdle_ = 0;
};

}  // namespace engine
