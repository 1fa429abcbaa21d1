// Duration bookkeeping for finite actions.
#include "actions/FiniteTimeAction.h"

#include <cmath>

namespace engine {

void FiniteTimeAction::setDuration(float duration) {
  duration_ = (std::isfinite(duration) && duration > 0) ? duration : 0.0f;
}

}  // namespace engine
