// Runs an interval action again and again.
#include "actions/RepeatForever.h"

#include <cmath>

namespace engine {

namespace {
// Bounds the rounds finished in one step (a huge dt over a tiny action must not hang the frame).
constexpr int kMaxRoundsPerStep = 1000;
}  // namespace

RepeatForever::~RepeatForever() { releaseAndClear(inner_); }

RepeatForever* RepeatForever::create(ActionInterval* action) { return createAutoreleased<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
  if (!action) return false;
  assignRetained(inner_, action);
  return ActionInterval::init(action->getDuration());
}

void RepeatForever::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
  if (!target_) return;
  inner_->step(dt);
  for (int round = 0; round < kMaxRoundsPerStep && target_ && inner_->isDone(); ++round) {
    float leftover = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    // A zero-length action runs once per frame; otherwise the leftover time goes into the new round.
    if (inner_->getDuration() <= 0 || !(leftover > 0)) break;
    inner_->step(leftover);
  }
}

void RepeatForever::stop() {
  if (target_) inner_->stop();
  ActionInterval::stop();
}

}  // namespace engine
