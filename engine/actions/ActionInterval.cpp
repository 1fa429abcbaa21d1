// The elapsed-time clock of interval actions (the timing rule is in the header).
#include "actions/ActionInterval.h"

#include <cmath>

namespace engine {

bool ActionInterval::init(float duration) {
  setDuration(duration);
  elapsed_ = 0;
  return true;
}

void ActionInterval::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  elapsed_ = 0;
}

void ActionInterval::step(float dt) {
  if (std::isfinite(dt) && dt > 0) elapsed_ += dt;
  update(progress());
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeTolerance >= duration_; }

float ActionInterval::progress() const {
  if (duration_ <= 0 || elapsed_ + kTimeTolerance >= duration_) return 1.0f;
  float t = elapsed_ / duration_;
  return t < 0 ? 0.0f : (t > 1 ? 1.0f : t);
}

}  // namespace engine
