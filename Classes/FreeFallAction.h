// A vertical fall from rest under constant gravity; the node ends exactly on the end point.
#pragma once
#include "actions/IntervalActions.h"
#include "base/Geometry.h"

class FreeFallAction : public engine::ActionInterval {
 public:
  // Gravity by profile: 2400 / 2000 / 4500 design points per second squared.
  static FreeFallAction* create(const engine::Point& start, const engine::Point& end);
  // A zero or non-finite gravity counts as 1, a negative one as its absolute value.
  static FreeFallAction* create(const engine::Point& start, const engine::Point& end, float gravity);
  bool init(const engine::Point& start, const engine::Point& end, float gravity);

  void update(float t) override;

  const engine::Point& getStartPosition() const { return startPosition_; }
  const engine::Point& getEndPosition() const { return endPosition_; }
  float getGravity() const { return gravity_; }
  // The profile's gravity.
  static float defaultGravity();

 private:
  engine::Point startPosition_;
  engine::Point endPosition_;
  engine::Point distance_;
  float gravity_ = 0;
};
