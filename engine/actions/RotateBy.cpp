// Turns the node by an angle.
#include "actions/RotateBy.h"

#include "nodes/Node.h"

namespace engine {

// Adds a share of the angle to the rotation read at start. Nothing is wrapped, so whole turns
// survive: from 10 by 720, t = 0.5 sets 370.
RotateBy* RotateBy::create(float duration, float deltaAngle) { return createAutoreleased<RotateBy>(duration, deltaAngle); }

bool RotateBy::init(float duration, float deltaAngle) {
  delta_ = deltaAngle;
  return ActionInterval::init(duration);
}

void RotateBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startAngle_ = target->getRotation();
}

void RotateBy::update(float t) {
  if (target_) target_->setRotation(startAngle_ + delta_ * t);
}

}  // namespace engine
