// Eases an interval action with the powerInOut curve and a rate.
#pragma once
#include "actions/EaseRateAction.h"

namespace engine {

class EaseInOut : public EaseRateAction {
 public:
  // Null for a null action.
  static EaseInOut* create(ActionInterval* action, float rate);

 protected:
  float ease(float t) const override;
};

}  // namespace engine
