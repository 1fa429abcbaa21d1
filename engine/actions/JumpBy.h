// Moves the node by an offset in a number of parabolic hops; stackable like MoveBy.
#pragma once
#include "actions/ActionInterval.h"
#include "base/Geometry.h"

namespace engine {

class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Point& delta, float height, int jumps);
  bool init(float duration, const Point& delta, float height, int jumps);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  Point delta_;
  float height_ = 0;
  int jumps_ = 1;
  Point startPosition_;
  Point previousPosition_;
  Point outsideOffset_;
};

}  // namespace engine
