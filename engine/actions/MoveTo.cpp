// Stackable move to a position.
#include "actions/MoveTo.h"

#include "nodes/Node.h"

namespace engine {

// Reuses the relative move by working out its offset at start: from x = 30 to 100 it is 70. The
// end is then set to the target itself, free of rounding.
MoveTo* MoveTo::create(float duration, const Point& position) {
  return createAutoreleased<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Point& position) {
  targetPosition_ = position;
  return MoveBy::init(duration, Point());
}

void MoveTo::startWithTarget(Node* target) {
  MoveBy::startWithTarget(target);
  positionDelta_ = targetPosition_ - startPosition_;
  endPosition_ = targetPosition_;
}

}  // namespace engine
