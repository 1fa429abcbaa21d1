// Actions that take no time: they fire once, in the step where they are reached.
#pragma once
#include "actions/FiniteTimeAction.h"

namespace engine {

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

}  // namespace engine
