// Passes the wrapper's progress through the curve to the inner action.
#include "actions/ActionEase.h"

namespace engine {

ActionEase::~ActionEase() { releaseAndClear(inner_); }

bool ActionEase::init(ActionInterval* action) {
  if (!action) return false;
  assignRetained(inner_, action);
  return ActionInterval::init(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  inner_->startWithTarget(target);
}

void ActionEase::update(float t) { inner_->update(ease(t)); }

void ActionEase::stop() {
  if (target_) inner_->stop();
  ActionInterval::stop();
}

}  // namespace engine
