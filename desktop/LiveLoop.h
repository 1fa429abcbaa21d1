// The player's live frame loop, on the C API as any host's: a frame when the library says one is due,
// never two within a frame interval, and in between a wait on the window's events that takes no CPU,
// without end at rest; work queued from another thread ends the wait through the library's wake callback.
#pragma once
#include <chrono>
#include <cstdint>
#include <functional>

#include "SessionControl.h"

namespace engine {
class SdlInput;
class SdlWindow;
}  // namespace engine

namespace fizzlet_desktop {

class LiveLoop {
 public:
  struct Hooks {
    std::function<void()> afterFrame;     // after every frame that ran
    std::function<bool()> stopRequested;  // a signal asked the player to stop
  };
  // How often the F1 counter (frames drawn a second, in the window's title) is renewed.
  static constexpr double kRatePeriodSeconds = 0.5;

  LiveLoop(engine::SdlWindow& window, engine::SdlInput& input, SessionControl& session, bool showRate, Hooks hooks);
  // Until the window closes, the game ends or a stop is requested.
  void run();
  // The library's wake callback (fizzlet_start_info.wake): an empty window event ends the wait.
  static void wake(void* user);

 private:
  using Clock = std::chrono::steady_clock;
  void key(int32_t keycode);
  void runFrame();
  // Waits for window events until `until` (no end: Clock::time_point::max()), and the counter's renewal.
  void waitUntil(Clock::time_point until);
  // F5: the window and its context made again, as an Android surface is.
  void recreateSurface();
  // The F1 counter, renewed every period, at rest too; its line goes to the debug log.
  void renewRate(Clock::time_point now);

  engine::SdlWindow& window_;
  engine::SdlInput& input_;
  SessionControl& session_;
  bool showRate_;
  Hooks hooks_;
  bool wantRecreate_ = false;
  bool resting_ = false;  // in a wait without end since the last frame
  Clock::duration interval_{};
  Clock::time_point lastFrame_{};
  Clock::time_point rateStart_{};
  int framesRun_ = 0, framesDrawn_ = 0;
};

}  // namespace fizzlet_desktop
