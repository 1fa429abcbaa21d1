// Eases an interval action with the exponentialInOut curve.
#pragma once
#include "actions/ActionEase.h"

namespace engine {

class EaseExponentialInOut : public ActionEase {
 public:
  // Null for a null action.
  static EaseExponentialInOut* create(ActionInterval* action);

 protected:
  float ease(float t) const override;
};

}  // namespace engine
