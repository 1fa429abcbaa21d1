// Turns the node to an angle (degrees, clockwise) the short way round.
#pragma once
#include "actions/ActionInterval.h"

namespace engine {

class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float angle);
  bool init(float duration, float angle);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float targetAngle_ = 0;
  float startAngle_ = 0;
  float turn_ = 0;
};

}  // namespace engine
