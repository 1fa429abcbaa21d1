// Eases an interval action with the powerOut curve and a rate.
#pragma once
#include "actions/EaseRateAction.h"

namespace engine {

class EaseOut : public EaseRateAction {
 public:
  // Null for a null action.
  static EaseOut* create(ActionInterval* action, float rate);

 protected:
  float ease(float t) const override;
};

}  // namespace engine
