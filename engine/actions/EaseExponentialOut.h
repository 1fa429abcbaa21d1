// Eases an interval action with the exponentialOut curve.
#pragma once
#include "actions/ActionEase.h"

namespace engine {

class EaseExponentialOut : public ActionEase {
 public:
  // Null for a null action.
  static EaseExponentialOut* create(ActionInterval* action);

 protected:
  float ease(float t) const override;
};

}  // namespace engine
