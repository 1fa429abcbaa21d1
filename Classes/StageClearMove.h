// Moves its node to a position, dropping fading copies of the stage-clear picture along the way.
#pragma once
#include "actions/IntervalActions.h"

namespace engine {
class Node;
}

class StageClearMove : public engine::MoveTo {
 public:
  static StageClearMove* create(float duration, const engine::Point& position);

  void update(float t) override;
  // Removes a trail copy from its parent with cleanup (static: copies outlive the action).
  static void removeSender(engine::Node* sender);
  // Adds to node's parent a copy of the stage-clear picture with the node's anchor, place, scale and
  // opacity, which fades out in 0.2 s and removes itself; nothing when the node has no parent.
  static void dropTrailCopy(engine::Node* node);

 private:
  float trailTimer_ = 0;
};
