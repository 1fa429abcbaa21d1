// Base of the power easing wrappers, which carry a rate (the exponent).
#pragma once
#include "actions/ActionEase.h"

namespace engine {

class EaseRateAction : public ActionEase {
 public:
  bool init(ActionInterval* action, float rate);
  float getRate() const { return rate_; }
  void setRate(float rate) { rate_ = rate; }

 protected:
  float rate_ = 1;
};

}  // namespace engine
