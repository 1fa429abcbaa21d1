// Runs actions one after another, finishing every step that has been passed.
#include "actions/Sequence.h"

#include "base/Log.h"

namespace engine {

// Maps one progress value onto a list of retained actions laid end to end in time. Each update
// finishes the steps whose end has passed, then gives the current one its local progress. A step
// is started only when its turn comes, so it reads the node as earlier steps left it.
Sequence::~Sequence() {
  for (FiniteTimeAction* action : actions_) action->release();
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleased<Sequence>(actions);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const RefArray* actions) { return create(listFromArray(actions, "Sequence")); }

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  float total = 0;
  for (FiniteTimeAction* action : actions) {
    if (!action) continue;
    action->retain();
    actions_.push_back(action);
    // Stored before the duration is added: lengths 0.2 and 0.5 give starts 0 and 0.2, and a total
    // of 0.7.
    starts_.push_back(total);
    total += action->getDuration();
  }
  if (actions_.empty()) {
    logWarning("Sequence: created without actions");
    return false;
  }
  return ActionInterval::init(total);
}

void Sequence::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  current_ = 0;
  currentStarted_ = false;
}

void Sequence::update(float t) {
  float now = t >= 1.0f ? duration_ : t * duration_;
  while (target_ && current_ < actions_.size()) {
    FiniteTimeAction* action = actions_[current_];
    if (!currentStarted_) {
      currentStarted_ = true;
      action->startWithTarget(target_);
    }
    float start = starts_[current_];
    float length = action->getDuration();
    if (t >= 1.0f || now + kTimeTolerance >= start + length) {
      // A call-back inside may stop this sequence (target_ becomes null) or remove its node.
      action->update(1.0f);
      // After a stop from inside the update, stop() has already dealt with this step, so nothing
      // more is touched.
      if (!target_) return;
      action->stop();
      ++current_;
      currentStarted_ = false;
      continue;
    }
    float local = length > 0 ? (now - start) / length : 1.0f;
    // The tolerance can end the previous step slightly early, leaving now just before start; the
    // negative progress is then raised to 0.
    action->update(local < 0 ? 0.0f : local);
    return;
  }
}

float Sequence::getQuietTime() const {
  if (current_ >= actions_.size() || actions_[current_]->changesTarget()) return 0;
  // A delay that starts at 1.0 and lasts 2.0 has 1.5 left when 1.5 has elapsed.
  const float left = starts_[current_] + actions_[current_]->getDuration() - elapsed_;
  return left > 0 ? left : 0;
}

void Sequence::stop() {
  // Only the current step can be running: earlier ones were stopped in update and later ones have
  // not started.
  if (target_ && currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

}  // namespace engine
