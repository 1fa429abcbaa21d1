// Base of the easing wrappers: runs an inner interval action with its progress passed through a curve.
#pragma once
#include "actions/ActionInterval.h"

namespace engine {

class ActionEase : public ActionInterval {
 public:
  ~ActionEase() override;
  // False for a null action.
  bool init(ActionInterval* action);

  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

  ActionInterval* getInnerAction() const { return inner_; }

 protected:
  virtual float ease(float t) const = 0;

  ActionInterval* inner_ = nullptr;
};

}  // namespace engine
