// Runs an action a number of times, finishing every round that has been passed.
#include "actions/Repeat.h"

namespace engine {

// Plays one retained inner action several times by mapping its own progress onto rounds of equal
// length. Each finished round is stopped and the inner action started again, so it reads the
// node's state afresh.
Repeat::~Repeat() { releaseAndClear(inner_); }

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
  if (!action) return false;
  assignRetained(inner_, action);
  times_ = times;
  return ActionInterval::init(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  innerRunning_ = times_ > 0;
  if (innerRunning_) inner_->startWithTarget(target);
}

void Repeat::update(float t) {
  float now = t >= 1.0f ? duration_ : t * duration_;
  float length = inner_->getDuration();
  while (target_ && completed_ < times_) {
    float roundEnd = length * static_cast<float>(completed_ + 1);
    // With rounds of 0.5 and a jump to 1.2, two rounds finish in this loop and the third gets (1.2
    // - 1.0) / 0.5 = 0.4.
    if (t < 1.0f && now + kTimeTolerance < roundEnd) {
      float local = length > 0 ? (now - length * static_cast<float>(completed_)) / length : 1.0f;
      inner_->update(local < 0 ? 0.0f : local);
      return;
    }
    inner_->update(1.0f);
    if (!target_) return;
    inner_->stop();
    innerRunning_ = false;
    if (++completed_ < times_) {
      inner_->startWithTarget(target_);
      innerRunning_ = true;
    }
  }
}

void Repeat::stop() {
  // innerRunning_ keeps an inner action that update has already stopped from being stopped twice.
  if (target_ && innerRunning_) inner_->stop();
  innerRunning_ = false;
  ActionInterval::stop();
}

}  // namespace engine
