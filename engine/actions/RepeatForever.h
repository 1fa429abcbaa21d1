// Runs an interval action again and again, carrying leftover time into the next round.
#pragma once
#include "actions/ActionInterval.h"

namespace engine {

class RepeatForever : public ActionInterval {
 public:
  ~RepeatForever() override;
  // Null for a null action.
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action);

  void startWithTarget(Node* target) override;
  void step(float dt) override;
  void stop() override;
  bool isDone() const override { return false; }

  ActionInterval* getInnerAction() const { return inner_; }

 private:
  ActionInterval* inner_ = nullptr;
};

}  // namespace engine
