// Scales its node to a scale (both axes), dropping fading copies of the stage-clear picture along the way.
#pragma once
#include "actions/IntervalActions.h"

namespace engine {
class Node;
}

class StageClearScale : public engine::ScaleTo {
 public:
  static StageClearScale* create(float duration, float scale);

  void update(float t) override;
  // Removes a trail copy from its parent with cleanup (static: copies outlive the action).
  static void removeSender(engine::Node* sender);

 private:
  float trailTimer_ = 0;
};
