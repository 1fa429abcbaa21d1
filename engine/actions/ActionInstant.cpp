// Fire-once behaviour of instant actions.
#include "actions/ActionInstant.h"

namespace engine {

void ActionInstant::startWithTarget(Node* target) {
  FiniteTimeAction::startWithTarget(target);
  fired_ = false;
}

void ActionInstant::step(float) { update(1.0f); }

void ActionInstant::update(float) {
  if (fired_) return;
  fired_ = true;
  // Retained across the call: the call-back may remove the node and with it this action.
  retain();
  if (target_) execute();
  release();
}

}  // namespace engine
