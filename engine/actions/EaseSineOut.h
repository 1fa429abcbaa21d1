// Eases an interval action with the sineOut curve.
#pragma once
#include "actions/ActionEase.h"

namespace engine {

class EaseSineOut : public ActionEase {
 public:
  // Null for a null action.
  static EaseSineOut* create(ActionInterval* action);

 protected:
  float ease(float t) const override;
};

}  // namespace engine
