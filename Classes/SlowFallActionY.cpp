// Rise: y = start + a s² / 2 for s up to speed / a; x is left to other actions.
#include "SlowFallActionY.h"

#include <cmath>

#include "nodes/Node.h"

using namespace engine;

namespace {
constexpr float kOneFrame = 1.0f / 60.0f;
}

SlowFallActionY* SlowFallActionY::create(float speed, const Point& start) {
  return create(speed, 2000, start);
}

SlowFallActionY* SlowFallActionY::create(float speed, float acceleration, const Point& start) {
  return createAutoreleased<SlowFallActionY>(speed, acceleration, start);
}

bool SlowFallActionY::init(float speed, float acceleration, const Point& start) {
  if (acceleration == 0 || !std::isfinite(acceleration)) acceleration = 1;
  acceleration_ = std::fabs(acceleration);
  speed = std::isfinite(speed) ? std::fabs(speed) : 0.0f;
  startPosition_ = start;
  // Speed 300 with acceleration 3000 gives 90000 / 6000 = 15 units, reached in 300 / 3000 = 0.1 s.
  distance_ = speed * speed / (2.0f * acceleration_);
  // The square can overflow to infinity for a huge speed; the node then stays at its start height.
  if (!std::isfinite(distance_)) distance_ = 0;
  endPosition_ = Point(start.x, start.y + distance_);
  float duration = speed / acceleration_;
  // A speed of 0 would give an empty interval, so it runs for one frame with no rise.
  if (!(duration > 0) || !std::isfinite(duration)) duration = kOneFrame;
  return ActionInterval::init(duration);
}

void SlowFallActionY::update(float t) {
  if (!target_) return;
  float x = target_->getPositionX();
  if (t >= 1.0f) {
    target_->setPosition(x, endPosition_.y);
  } else if (distance_ == 0) {
    target_->setPosition(x, startPosition_.y);
  } else {
    // s is the elapsed time: halfway through that 0.1 s rise it is 0.05, which lifts the node 3.75
    // of the 15 units.
    float s = getDuration() * t;
    target_->setPosition(x, startPosition_.y + acceleration_ * s * s / 2.0f);
  }
}
