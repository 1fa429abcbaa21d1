// Stackable relative move.
#include "actions/MoveBy.h"

#include "nodes/Node.h"

namespace engine {

// Moves a node along a straight line measured from where it stood at the start, re-adding outside
// movement before each write.
MoveBy* MoveBy::create(float duration, const Point& delta) { return createAutoreleased<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Point& delta) {
  positionDelta_ = delta;
  return ActionInterval::init(duration);
}

void MoveBy::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  startPosition_ = previousPosition_ = target->getPosition();
  endPosition_ = startPosition_ + positionDelta_;
  outsideOffset_ = Point();
}

Point MoveBy::stackedPosition(float t) {
  outsideOffset_ += target_->getPosition() - previousPosition_;
  // The stored end avoids rounding at the finish. With start 10, delta 100 and t = 0.5 the base is
  // 60, before outsideOffset_ is added.
  Point base = t >= 1.0f ? endPosition_ : startPosition_ + positionDelta_ * t;
  previousPosition_ = base + outsideOffset_;
  return previousPosition_;
}

void MoveBy::update(float t) {
  if (target_) target_->setPosition(stackedPosition(t));
}

}  // namespace engine
