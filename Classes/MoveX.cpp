// Horizontal-only move; the stacked point is still remembered whole for the next correction.
#include "MoveX.h"

#include "nodes/Node.h"

using namespace engine;

MoveX* MoveX::create(float duration, const Point& end) {
  return createAutoreleased<MoveX>(duration, end);
}

void MoveX::update(float t) {
  if (!target_) return;
  Point p = stackedPosition(t);
  target_->setPosition(p.x, target_->getPositionY());
}
