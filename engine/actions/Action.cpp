// Action and finite-time action basics.
#include "actions/Action.h"

#include <cmath>

#include "base/Log.h"
#include "base/RefArray.h"

namespace engine {

// Holds the default behaviour of actions: binding to a node, unbinding, and steps that do nothing
// unless a subclass overrides them. Finite actions add a checked duration and a filter that picks
// them out of an array.
void Action::startWithTarget(Node* target) {
  originalTarget_ = target;
  target_ = target;
}

void Action::stop() {
  // originalTarget_ is left set, because ActionManager::removeAction finds the node's entry
  // through it.
  target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

void FiniteTimeAction::setDuration(float duration) {
  duration_ = (std::isfinite(duration) && duration > 0) ? duration : 0.0f;
}

std::vector<FiniteTimeAction*> FiniteTimeAction::listFromArray(const RefArray* actions, const char* owner) {
  std::vector<FiniteTimeAction*> list;
  if (!actions) return list;
  for (RefObject* object : *actions) {
    auto* action = dynamic_cast<FiniteTimeAction*>(object);
    if (action) {
      list.push_back(action);
    } else {
      logWarning("%s: skipped an array entry that is not a finite action", owner);
    }
  }
  return list;
}

}  // namespace engine
