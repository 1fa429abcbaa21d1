// Eases an interval action with the exponentialIn curve.
#pragma once
#include "actions/ActionEase.h"

namespace engine {

class EaseExponentialIn : public ActionEase {
 public:
  // Null for a null action.
  static EaseExponentialIn* create(ActionInterval* action);

 protected:
  float ease(float t) const override;
};

}  // namespace engine
