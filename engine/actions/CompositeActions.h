// Actions made of other actions: one after another, all at once, and repeated.
#pragma once
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "actions/IntervalActions.h"

namespace engine {

class RefArray;

// Base of Sequence and Spawn: their actions, retained, in the order given, without nulls.
class ActionGroup : public ActionInterval {
 public:
  ~ActionGroup() override;

  size_t getActionCount() const { return actions_.size(); }

 protected:
  // Keeps the non-null actions; false, with a log line naming the group, when none is left.
  bool keepActions(const std::vector<FiniteTimeAction*>& actions, const char* groupName);

  std::vector<FiniteTimeAction*> actions_;
};

// Runs actions one after another; its duration is the sum of theirs.
class Sequence : public ActionGroup {
 public:
  // Null entries are skipped (so a trailing nullptr is harmless); null when nothing is left.
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
  template <typename... More>
  static Sequence* create(FiniteTimeAction* first, FiniteTimeAction* second, More... more) {
    return create(std::vector<FiniteTimeAction*>{first, second, static_cast<FiniteTimeAction*>(more)...});
  }
  // Entries that are not finite actions are skipped with a log line.
  static Sequence* create(const RefArray* actions);
  static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;
  // The rest of a delay step, so that a long pause within a sequence needs no frames.
  float getQuietTime() const override;

 private:
  // Start time of each step within the sequence.
  std::vector<float> starts_;
  size_t current_ = 0;
  bool currentStarted_ = false;
};

// Runs actions together; its duration is the longest of theirs.
class Spawn : public ActionGroup {
 public:
  // Null entries are skipped; null when nothing is left.
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
  template <typename... More>
  static Spawn* create(FiniteTimeAction* first, FiniteTimeAction* second, More... more) {
    return create(std::vector<FiniteTimeAction*>{first, second, static_cast<FiniteTimeAction*>(more)...});
  }
  static Spawn* create(const RefArray* actions);
  static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

 private:
  std::vector<bool> finished_;
};

// Runs an action a number of times in a row, restarting it each time.
class Repeat : public ActionInterval {
 public:
  ~Repeat() override;
  // Null for a null action.
  static Repeat* create(FiniteTimeAction* action, unsigned int times);
  bool init(FiniteTimeAction* action, unsigned int times);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

  FiniteTimeAction* getInnerAction() const { return inner_; }

 private:
  FiniteTimeAction* inner_ = nullptr;
  unsigned int times_ = 0;
  unsigned int completed_ = 0;
  bool innerRunning_ = false;
};

// Runs an interval action again and again, carrying leftover time into the next round.
class RepeatForever : public ActionWrapper {
 public:
  // Null for a null action.
  static RepeatForever* create(ActionInterval* action);

  void step(float dt) override;
  bool isDone() const override { return false; }
};

}  // namespace engine
