// The live loop: the library's frame delay, the window's events, F1's counter and F5's new surface.
#include "LiveLoop.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "backends/sdl/SdlInput.h"
#include "backends/sdl/SdlWindow.h"
#include "base/Log.h"
#include "core/Director.h"
#include "fizzlet/fizzlet.h"

namespace fizzlet_desktop {

namespace {

constexpr int32_t kKeyF1 = 0x4000003A;
constexpr int32_t kKeyF5 = 0x4000003E;

}  // namespace

LiveLoop::LiveLoop(engine::SdlWindow& window, engine::SdlInput& input, SessionControl& session, bool showRate,
                   Hooks hooks)
    : window_(window), input_(input), session_(session), showRate_(showRate), hooks_(std::move(hooks)) {}

void LiveLoop::wake(void*) {
  engine::SdlInput::wake();
}

void LiveLoop::key(int32_t keycode) {
  if (keycode == kKeyF1) {
    showRate_ = !showRate_;
    if (!showRate_) window_.setTitle("Fizzlet");
    rateStart_ = Clock::now();
    framesRun_ = framesDrawn_ = 0;
  } else if (keycode == kKeyF5) {
    wantRecreate_ = true;
  }
}

void LiveLoop::run() {
  input_.sink().otherKey = [this](int32_t keycode) { key(keycode); };
  // Frames are drawn only when something changed; a frame that drew nothing is not presented.
  engine::Director::shared().setRedrawOnlyWhenChanged(true);
  // The game's frame rate: the swap need not wait for the display (no vsync, offscreen, a frame that drew
  // nothing), and a stream of events must not speed frames up.
  interval_ = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(engine::Director::shared().getAnimationInterval()));
  const Clock::time_point start = Clock::now();
  lastFrame_ = start - interval_;
  rateStart_ = start;
  while (input_.pump() && !fizzlet_has_ended() && !(hooks_.stopRequested && hooks_.stopRequested())) {
    if (wantRecreate_) {
      wantRecreate_ = false;
      recreateSurface();
    }
    const Clock::time_point now = Clock::now();
    renewRate(now);
    const int delay = fizzlet_next_frame_delay();
    const Clock::time_point due = delay < 0 ? Clock::time_point::max() : lastFrame_ + std::chrono::milliseconds(delay);
    if (now < due) {
      waitUntil(due);
    } else if (now < lastFrame_ + interval_) {
      std::this_thread::sleep_until(lastFrame_ + interval_);
    } else {
      runFrame();
    }
  }
}

void LiveLoop::runFrame() {
  // After a replay: counts the frames it did not record.
  float unused = 0;
  session_.frame(&unused);
  lastFrame_ = Clock::now();
  resting_ = false;
  const int drawn = fizzlet_frame();
  if (drawn == 1) {
    window_.swap();
    ++framesDrawn_;
  }
  if (drawn >= 0) ++framesRun_;
  if (hooks_.afterFrame) hooks_.afterFrame();
}

void LiveLoop::waitUntil(Clock::time_point until) {
  if (showRate_)
    until = std::min(until, rateStart_ + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(kRatePeriodSeconds)));
  int timeoutMs = -1;
  if (until != Clock::time_point::max()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    timeoutMs = static_cast<int>(std::clamp<long long>(left, 0, 3600000));
  } else if (!resting_) {
    resting_ = true;
    engine::log(engine::LogLevel::Debug, "player: nothing is due; waiting for input");
  }
  input_.waitAndPump(timeoutMs);
}

void LiveLoop::recreateSurface() {
  fizzlet_surface_lost();
  if (!window_.recreate()) {
    engine::logError("player: the window could not be recreated");
    return;
  }
  fizzlet_surface_created(window_.drawableWidth(), window_.drawableHeight());
}

void LiveLoop::renewRate(Clock::time_point now) {
  const double seconds = std::chrono::duration<double>(now - rateStart_).count();
  if (seconds < kRatePeriodSeconds) return;
  if (showRate_) {
    char title[64];
    std::snprintf(title, sizeof title, "Fizzlet - %.1f fps drawn", framesDrawn_ / seconds);
    window_.setTitle(title);
    engine::log(engine::LogLevel::Debug, "player: %d frames drawn and %d run in %.2f s", framesDrawn_, framesRun_,
                seconds);
  }
  rateStart_ = now;
  framesRun_ = framesDrawn_ = 0;
}

}  // namespace fizzlet_desktop
