// Turns the node to an angle the short way round.
#include "actions/RotateTo.h"

#include <cmath>

#include "nodes/Node.h"

namespace engine {

RotateTo* RotateTo::create(float duration, float angle) { return createAutoreleased<RotateTo>(duration, angle); }

bool RotateTo::init(float duration, float angle) {
  targetAngle_ = angle;
  return ActionInterval::init(duration);
}

void RotateTo::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startAngle_ = target->getRotation();
  // The turn wrapped into [-180, 180).
  float turn = std::fmod(targetAngle_ - startAngle_, 360.0f);
  if (turn >= 180.0f) turn -= 360.0f;
  if (turn < -180.0f) turn += 360.0f;
  turn_ = turn;
}

void RotateTo::update(float t) {
  if (target_) target_->setRotation(lerp(startAngle_, startAngle_ + turn_, t));
}

}  // namespace engine
