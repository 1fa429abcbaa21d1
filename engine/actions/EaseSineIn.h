// Eases an interval action with the sineIn curve.
#pragma once
#include "actions/ActionEase.h"

namespace engine {

class EaseSineIn : public ActionEase {
 public:
  // Null for a null action.
  static EaseSineIn* create(ActionInterval* action);

 protected:
  float ease(float t) const override;
};

}  // namespace engine
