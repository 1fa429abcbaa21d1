// Eases an interval action with the sineInOut curve.
#pragma once
#include "actions/ActionEase.h"

namespace engine {

class EaseSineInOut : public ActionEase {
 public:
  // Null for a null action.
  static EaseSineInOut* create(ActionInterval* action);

 protected:
  float ease(float t) const override;
};

}  // namespace engine
