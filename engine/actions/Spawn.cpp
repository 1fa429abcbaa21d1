// Runs actions together, each finishing at its own duration.
#include "actions/Spawn.h"

#include "base/Log.h"

namespace engine {

// Runs several actions side by side on one target. init keeps a reference to each non-null action,
// which the destructor gives back, and takes the longest duration as its own. update turns its
// progress into elapsed time and hands each child its own fraction; stop ends the children still
// running. finished_ runs parallel to actions_ and is reset at each start.
Spawn::~Spawn() {
  for (FiniteTimeAction* action : actions_) action->release();
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) { return createAutoreleased<Spawn>(actions); }

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const RefArray* actions) { return create(listFromArray(actions, "Spawn")); }

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  float longest = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) continue;
    action->retain();
    actions_.push_back(action);
    if (action->getDuration() > longest) longest = action->getDuration();
  }
  if (actions_.empty()) {
    logWarning("Spawn: created without actions");
    return false;
  }
  finished_.assign(actions_.size(), false);
  return ActionInterval::init(longest);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  finished_.assign(actions_.size(), false);
  for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

void Spawn::update(float t) {
  float now = t >= 1.0f ? duration_ : t * duration_;
  // target_ is tested on each pass, so the loop ends once a child's update has left the spawn
  // without a target.
  for (size_t i = 0; i < actions_.size() && target_; ++i) {
    if (finished_[i]) continue;
    FiniteTimeAction* action = actions_[i];
    float length = action->getDuration();
    if (t >= 1.0f || now + kTimeTolerance >= length) {
      finished_[i] = true;
      action->update(1.0f);
      if (!target_) return;
      action->stop();
    } else {
      // With durations 2 and 4, t = 0.25 gives now = 1: the shorter child gets 0.5, the longer
      // 0.25.
      action->update(length > 0 ? now / length : 1.0f);
    }
  }
}

void Spawn::stop() {
  if (target_) {
    for (size_t i = 0; i < actions_.size(); ++i) {
      if (!finished_[i]) {
        finished_[i] = true;
        actions_[i]->stop();
      }
    }
  }
  ActionInterval::stop();
}

}  // namespace engine
