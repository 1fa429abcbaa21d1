// Moves the node by an offset. Stackable: movement made by other actions since this one's previous
// update is kept, so two moves on one node add up.
#pragma once
#include "actions/ActionInterval.h"
#include "base/Geometry.h"

namespace engine {

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Point& delta);
  bool init(float duration, const Point& delta);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 protected:
  // The position for progress t: start + delta × t (exactly the end at t = 1), plus what other
  // actions moved the node since the previous call. Remembers the result for the next correction.
  Point stackedPosition(float t);

  Point positionDelta_;
  Point startPosition_;
  Point endPosition_;
  Point previousPosition_;
  // Sum of outside movement seen so far.
  Point outsideOffset_;
};

}  // namespace engine
