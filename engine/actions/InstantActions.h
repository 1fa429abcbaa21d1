// Actions that take no time and act once, in the step where their time is reached: call-backs,
// showing a node, removing it.
#pragma once
#include <functional>

#include "actions/Action.h"

namespace engine {

// Actions that take no time: they fire once, in the step where they are reached.
class ActionInstant : public FiniteTimeAction {
 public:
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  // Fires on the first update after start; later updates (from a container) do nothing.
  void update(float t) override;
  bool isDone() const override { return fired_; }

 protected:
  // What the action does; target_ is set.
  virtual void execute() = 0;

 private:
  bool fired_ = false;
};

// Calls a function with no arguments.
class CallFunc : public ActionInstant {
 public:
  // An empty function is allowed and does nothing.
  static CallFunc* create(std::function<void()> function);
  bool init(std::function<void()> function);

 protected:
  void execute() override;

 private:
  std::function<void()> function_;
};

// Calls a function with the node the action runs on.
class CallFuncN : public ActionInstant {
 public:
  static CallFuncN* create(std::function<void(Node*)> function);
  bool init(std::function<void(Node*)> function);

 protected:
  void execute() override;

 private:
  std::function<void(Node*)> function_;
};

// Calls a function with an object that the action keeps retained until it is destroyed.
class CallFuncO : public ActionInstant {
 public:
  ~CallFuncO() override;
  // The object may be null; it is passed as it is.
  static CallFuncO* create(std::function<void(RefObject*)> function, RefObject* object);
  bool init(std::function<void(RefObject*)> function, RefObject* object);

  RefObject* getObject() const { return object_; }

 protected:
  void execute() override;

 private:
  std::function<void(RefObject*)> function_;
  RefObject* object_ = nullptr;
};

// Makes the node visible.
class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }

 protected:
  void execute() override;
};

// Removes the node from its parent with cleanup (which also stops this action).
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create();
  bool init() { return true; }

 protected:
  void execute() override;
};

}  // namespace engine
