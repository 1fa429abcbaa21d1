// A short vertical rise from rest that reaches a given speed at its top (the hop before a fall).
#pragma once
#include "actions/IntervalActions.h"
#include "base/Geometry.h"

class SlowFallActionY : public engine::ActionInterval {
 public:
  // Acceleration 2000.
  static SlowFallActionY* create(float speed, const engine::Point& start);
  // A zero or non-finite acceleration counts as 1, negative values as their absolute value.
  static SlowFallActionY* create(float speed, float acceleration, const engine::Point& start);
  bool init(float speed, float acceleration, const engine::Point& start);

  void update(float t) override;

  const engine::Point& getStartPosition() const { return startPosition_; }
  const engine::Point& getEndPosition() const { return endPosition_; }
  float getAcceleration() const { return acceleration_; }

 private:
  engine::Point endPosition_;
  engine::Point startPosition_;
  float distance_ = 0;
  float acceleration_ = 2000;
};
