// Eases an interval action with the powerIn curve and a rate.
#pragma once
#include "actions/EaseRateAction.h"

namespace engine {

class EaseIn : public EaseRateAction {
 public:
  // Null for a null action.
  static EaseIn* create(ActionInterval* action, float rate);

 protected:
  float ease(float t) const override;
};

}  // namespace engine
