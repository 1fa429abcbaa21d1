// A move-to that applies only the x coordinate, so that a vertical fall on the same node keeps its y.
#pragma once
#include "actions/IntervalActions.h"

class MoveX : public engine::MoveTo {
 public:
  static MoveX* create(float duration, const engine::Point& end);

  void update(float t) override;
};
