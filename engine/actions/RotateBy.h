// Turns the node by an angle (degrees, clockwise).
#pragma once
#include "actions/ActionInterval.h"

namespace engine {

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float deltaAngle);
  bool init(float duration, float deltaAngle);

  void startWithTarget(Node* target) override;
  void update(float t) override;

 private:
  float delta_ = 0;
  float startAngle_ = 0;
};

}  // namespace engine
