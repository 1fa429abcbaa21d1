// Base of the power easing wrappers.
#include "actions/EaseRateAction.h"

#include <cmath>

namespace engine {

bool EaseRateAction::init(ActionInterval* action, float rate) {
  // A rate that is not a finite number would make every step NaN; treat it as linear.
  rate_ = std::isfinite(rate) ? rate : 1.0f;
  return ActionEase::init(action);
}

}  // namespace engine
