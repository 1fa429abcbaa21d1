// Free fall: y = start ± g s² / 2 with s the time since the start; x is left to other actions.
#include "FreeFallAction.h"

#include <cmath>

#include "ResolutionHelper.h"
#include "nodes/Node.h"

using namespace engine;

namespace {
// Derives the duration from the height and gravity, then turns the progress t back into seconds to
// place the node. While falling it keeps the node's current x, so a sideways action can run
// alongside; the final step sets both coordinates to the end point.
constexpr float kOneFrame = 1.0f / 60.0f;
}

float FreeFallAction::defaultGravity() {
  return ResolutionHelper::valueFor(2400, 2000, 4500);
}

FreeFallAction* FreeFallAction::create(const Point& start, const Point& end) {
  return create(start, end, defaultGravity());
}

FreeFallAction* FreeFallAction::create(const Point& start, const Point& end, float gravity) {
  return createAutoreleased<FreeFallAction>(start, end, gravity);
}

bool FreeFallAction::init(const Point& start, const Point& end, float gravity) {
  if (gravity == 0 || !std::isfinite(gravity)) gravity = 1;
  gravity_ = std::fabs(gravity);
  startPosition_ = start;
  endPosition_ = end;
  distance_ = end - start;
  // From s = sqrt(2h / g): 1200 points at gravity 2400 take 1 s, and at t = 0.5 the drop is 300, a
  // quarter of the way.
  float duration = std::sqrt(2.0f * std::fabs(distance_.y) / gravity_);
  // Written as a negation so that NaN is caught too; a fall of no height lasts one frame.
  if (!(duration > 0) || !std::isfinite(duration)) duration = kOneFrame;
  return ActionInterval::init(duration);
}

void FreeFallAction::update(float t) {
  if (!target_) return;
  if (t >= 1.0f) {
    target_->setPosition(endPosition_);
    return;
  }
  float x = target_->getPositionX();
  if (distance_.y == 0) {
    target_->setPosition(x, startPosition_.y);
    return;
  }
  float s = getDuration() * t;
  float drop = gravity_ * s * s / 2.0f;
  target_->setPosition(x, distance_.y > 0 ? startPosition_.y + drop : startPosition_.y - drop);
}
