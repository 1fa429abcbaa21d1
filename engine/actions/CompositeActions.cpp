// Sequences, spawns and repeats.
#include "actions/CompositeActions.h"

#include <cmath>

#include "base/Log.h"

namespace engine {

// Builds interval actions out of other actions and drives them by time. In a sequence, spawn or
// repeat, init derives the duration from the children, startWithTarget resets the progress, and
// update turns its 0 to 1 progress back into seconds to find each child's own progress. A child
// that reaches its end gets update(1) and then stop(). Children may run call-backs that stop the
// parent, so target_ is tested again after such an update. The endless repeat works on frame time
// in step instead.
ActionGroup::~ActionGroup() {
  for (FiniteTimeAction* action : actions_) action->release();
}

// Takes one reference per kept action, which the destructor gives back. On false the list is
// empty, so there is nothing to undo.
bool ActionGroup::keepActions(const std::vector<FiniteTimeAction*>& actions, const char* groupName) {
  for (FiniteTimeAction* action : actions) {
    if (!action) continue;
    action->retain();
    actions_.push_back(action);
  }
  if (actions_.empty()) logWarning("%s: created without actions", groupName);
  return !actions_.empty();
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleased<Sequence>(actions);
}

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const RefArray* actions) {
  return create(listFromArray(actions, "Sequence"));
}

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

// Durations 1, 2 and 0.5 give starts 0, 1 and 3 and a total of 3.5. starts_ stays parallel to
// actions_, since update indexes both with current_.
bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
  if (!keepActions(actions, "Sequence")) return false;
  float total = 0;
  for (FiniteTimeAction* action : actions_) {
    starts_.push_back(total);
    total += action->getDuration();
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
  // Loops because one long step can finish several actions. With durations 1 and 2 and now at 1.5,
  // the first gets update(1) and stop(), then the second starts and gets (1.5 - 1) / 2 = 0.25.
  while (target_ && current_ < actions_.size()) {
    FiniteTimeAction* action = actions_[current_];
    if (!currentStarted_) {
      // Set before the start call, so that a stop() arriving from inside the child also stops the
      // child.
      currentStarted_ = true;
      action->startWithTarget(target_);
    }
    float start = starts_[current_];
    float length = action->getDuration();
    // At t >= 1 every remaining action is finished, whatever rounding has done to the summed start
    // times.
    if (t >= 1.0f || now + kTimeTolerance >= start + length) {
      // A call-back inside may stop this sequence (target_ becomes null) or remove its node.
      action->update(1.0f);
      if (!target_) return;
      action->stop();
      ++current_;
      currentStarted_ = false;
      continue;
    }
    float local = length > 0 ? (now - start) / length : 1.0f;
    // The tolerance can end the previous action slightly early, which leaves now just below this
    // start; the clamp keeps the progress from going negative.
    action->update(local < 0 ? 0.0f : local);
    return;
  }
}

// Zero means frames are needed now: the current step changes the target, or no step is left. For a
// delay of 2 starting at 1, an elapsed time of 1.5 leaves 1.5 seconds.
float Sequence::getQuietTime() const {
  if (current_ >= actions_.size() || actions_[current_]->changesTarget()) return 0;
  const float left = starts_[current_] + actions_[current_]->getDuration() - elapsed_;
  return left > 0 ? left : 0;
}

void Sequence::stop() {
  // Only the current action can be running: earlier ones were stopped as they ended, later ones
  // have not started. This comes before the base stop, while target_ is still set.
  if (target_ && currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
  currentStarted_ = false;
  ActionInterval::stop();
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
  return createAutoreleased<Spawn>(actions);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
  return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const RefArray* actions) {
  return create(listFromArray(actions, "Spawn"));
}

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
  return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
  if (!keepActions(actions, "Spawn")) return false;
  float longest = 0;
  for (FiniteTimeAction* action : actions_)
    if (action->getDuration() > longest) longest = action->getDuration();
  finished_.assign(actions_.size(), false);
  return ActionInterval::init(longest);
}

void Spawn::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  finished_.assign(actions_.size(), false);
  for (FiniteTimeAction* action : actions_) action->startWithTarget(target);
}

// Each action runs on its own length, so short ones end early. With lengths 1 and 3 and t at 0.5,
// now is 1.5: the first is finished and skipped from then on, the second gets 0.5.
void Spawn::update(float t) {
  float now = t >= 1.0f ? duration_ : t * duration_;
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
      action->update(length > 0 ? now / length : 1.0f);
    }
  }
}

void Spawn::stop() {
  if (target_) {
    for (size_t i = 0; i < actions_.size(); ++i) {
      if (!finished_[i]) {
        // Marked first, so that a nested stop() does not stop the same action twice.
        finished_[i] = true;
        actions_[i]->stop();
      }
    }
  }
  ActionInterval::stop();
}

Repeat::~Repeat() {
  releaseAndClear(inner_);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
  return createAutoreleased<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned int times) {
  if (!action) return false;
  assignRetained(inner_, action);
  times_ = times;
  // Zero times gives a zero duration, and the inner action is then never started.
  return ActionInterval::init(action->getDuration() * static_cast<float>(times));
}

void Repeat::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  completed_ = 0;
  innerRunning_ = times_ > 0;
  if (innerRunning_) inner_->startWithTarget(target);
}

// With an inner length of 2 and 3 times, t at 0.5 is second 3: the round ending at 2 is completed
// and the next gets (3 - 2) / 2 = 0.5. A long step can complete several rounds.
void Repeat::update(float t) {
  float now = t >= 1.0f ? duration_ : t * duration_;
  float length = inner_->getDuration();
  while (target_ && completed_ < times_) {
    float roundEnd = length * static_cast<float>(completed_ + 1);
    if (t < 1.0f && now + kTimeTolerance < roundEnd) {
      float local = length > 0 ? (now - length * static_cast<float>(completed_)) / length : 1.0f;
      inner_->update(local < 0 ? 0.0f : local);
      return;
    }
    inner_->update(1.0f);
    if (!target_) return;
    inner_->stop();
    innerRunning_ = false;
    // The inner action is restarted only if a round remains, so after the last one innerRunning_
    // stays false and stop() leaves it alone.
    if (++completed_ < times_) {
      inner_->startWithTarget(target_);
      innerRunning_ = true;
    }
  }
}

void Repeat::stop() {
  if (target_ && innerRunning_) inner_->stop();
  innerRunning_ = false;
  ActionInterval::stop();
}

namespace {
// Bounds the rounds finished in one step (a huge dt over a tiny action must not hang the frame).
constexpr int kMaxRoundsPerStep = 1000;
}  // namespace

RepeatForever* RepeatForever::create(ActionInterval* action) {
  return createAutoreleased<RepeatForever>(action);
}

void RepeatForever::step(float dt) {
  if (!target_) return;
  inner_->step(dt);
  for (int round = 0; round < kMaxRoundsPerStep && target_ && inner_->isDone(); ++round) {
    // Read before the restart: an elapsed time of 0.7 over a length of 0.5 carries 0.2 into the
    // next round.
    float leftover = inner_->getElapsed() - inner_->getDuration();
    inner_->stop();
    inner_->startWithTarget(target_);
    // A zero-length action runs once per frame; otherwise the leftover time goes into the new round.
    if (inner_->getDuration() <= 0 || !(leftover > 0)) break;
    inner_->step(leftover);
  }
}

}  // namespace engine
