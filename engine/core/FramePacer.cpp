// Frame pacing from the director's own account of what is due next.
#include "core/FramePacer.h"

#include <algorithm>
#include <cmath>
#include <thread>

#include "core/Director.h"

namespace engine {

namespace {
using Seconds = std::chrono::duration<double>;

Seconds::rep secondsBetween(FramePacer::Clock::time_point from, FramePacer::Clock::time_point to) {
  return std::chrono::duration_cast<Seconds>(to - from).count();
}

FramePacer::Clock::time_point after(FramePacer::Clock::time_point t, double seconds) {
  return t + std::chrono::duration_cast<FramePacer::Clock::duration>(Seconds(seconds));
}
}  // namespace

FramePacer::FramePacer() : FramePacer(Hooks{}) {}

FramePacer::FramePacer(Hooks hooks) : hooks_(std::move(hooks)) {
  if (!hooks_.now) hooks_.now = [] { return Clock::now(); };
  if (!hooks_.sleepUntil) hooks_.sleepUntil = [](Clock::time_point t) { std::this_thread::sleep_until(t); };
  if (!hooks_.waitForInput) {
    auto sleepUntil = hooks_.sleepUntil;
    auto now = hooks_.now;
    hooks_.waitForInput = [sleepUntil, now](int ms) { sleepUntil(after(now(), ms / 1000.0)); };
  }
}

double FramePacer::frameInterval() const {
  const double interval = Director::shared().getAnimationInterval();
  return interval > 0 ? interval : 1.0 / 60.0;
}

void FramePacer::waitForNextFrame() {
  // Before the first frame and after restart(), last_ is no base to count from, so the frame runs
  // without a wait.
  if (!started_) return;
  const Clock::time_point earliest = after(last_, frameInterval());
  if (!moving_) {
    const Clock::time_point now = hooks_.now();
    int timeoutMs = kMaxIdleWaitMs;
    // A negative delay means nothing is due, which leaves the full kMaxIdleWaitMs.
    if (nextDelay_ >= 0) {
      const double left = secondsBetween(now, after(last_, nextDelay_));
      // Rounded up so that the wait does not end just short of the due time: 120.2 ms left waits
      // 121, 5 s left waits 1000, and an overdue frame gives 0 and skips the wait.
      timeoutMs = static_cast<int>(std::clamp(std::ceil(left * 1000.0), 0.0, static_cast<double>(kMaxIdleWaitMs)));
    }
    if (timeoutMs > 0) hooks_.waitForInput(timeoutMs);
  }
  // Input may end the wait early: an event 3 ms after the last frame still sleeps about 13.7 ms
  // more at 60 frames a second. While moving, this is the whole wait.
  if (hooks_.now() < earliest) hooks_.sleepUntil(earliest);
}

bool FramePacer::runFrame() {
  Director& director = Director::shared();
  const double interval = frameInterval();
  const Clock::time_point now = hooks_.now();
  double step = interval;
  lastIdle_ = 0;
  if (started_) {
    const double elapsed = std::max(0.0, secondsBetween(last_, now));
    if (!moving_ && elapsed > interval) {
      // Nothing but timers and slow decorations ran meanwhile: they get the time, the frame a normal step.
      lastIdle_ = static_cast<float>(elapsed - interval);
      director.advanceIdleTime(lastIdle_);
    } else {
      step = std::min(elapsed, kMaxStepSeconds);
    }
  }
  started_ = true;
  last_ = now;
  lastStep_ = static_cast<float>(step);
  if (hooks_.beforeStep) hooks_.beforeStep(&lastStep_);
  director.mainLoop(lastStep_);
  nextDelay_ = director.getNextFrameDelay();
  // A due time within one interval is paced like motion (so is a recording: the director asks for every
  // frame while one runs); half a millisecond absorbs float rounding.
  moving_ = nextDelay_ >= 0 && nextDelay_ <= interval + 0.0005;
  return director.wasFrameDrawn();
}

}  // namespace engine
