// Parabolic hops along an offset.
#include "actions/JumpBy.h"

#include <cmath>

#include "nodes/Node.h"

namespace engine {

// Adds a parabola in y to a straight move, and keeps movement made by others by adding the gap
// between the node's position and the last one written.
JumpBy* JumpBy::create(float duration, const Point& delta, float height, int jumps) {
  return createAutoreleased<JumpBy>(duration, delta, height, jumps);
}

bool JumpBy::init(float duration, const Point& delta, float height, int jumps) {
  delta_ = delta;
  height_ = height;
  jumps_ = jumps > 0 ? jumps : 1;
  return ActionInterval::init(duration);
}

void JumpBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startPosition_ = previousPosition_ = target->getPosition();
  outsideOffset_ = Point();
}

void JumpBy::update(float t) {
  if (!target_) return;
  outsideOffset_ += target_->getPosition() - previousPosition_;
  Point base;
  if (t >= 1.0f) {
    base = startPosition_ + delta_;
  } else {
    // hop is the progress within the current hop, and 4 * hop * (1 - hop) peaks at 1 halfway: with
    // 2 jumps, t = 0.25 gives hop 0.5 and the full height.
    float hop = std::fmod(t * jumps_, 1.0f);
    base = startPosition_ + Point(delta_.x * t, delta_.y * t + height_ * 4 * hop * (1 - hop));
  }
  previousPosition_ = base + outsideOffset_;
  target_->setPosition(previousPosition_);
}

}  // namespace engine
