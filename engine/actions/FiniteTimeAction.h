// An action with a known duration in seconds (0 for instant actions).
#pragma once
#include "actions/Action.h"

namespace engine {

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  // Negative or non-finite durations become 0.
  void setDuration(float duration);

 protected:
  float duration_ = 0;
};

}  // namespace engine
