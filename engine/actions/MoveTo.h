// Moves the node to a position; stackable like MoveBy (the offset is computed at start).
#pragma once
#include "actions/MoveBy.h"

namespace engine {

class MoveTo : public MoveBy {
 public:
  static MoveTo* create(float duration, const Point& position);
  bool init(float duration, const Point& position);

  void startWithTarget(Node* target) override;

 protected:
  Point targetPosition_;
};

}  // namespace engine
