// Runs an action a number of times in a row, restarting it each time.
#pragma once
#include "actions/ActionInterval.h"

namespace engine {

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

}  // namespace engine
