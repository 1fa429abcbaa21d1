// An action with a known duration in seconds (0 for instant actions).
#pragma once
#include <vector>

#include "actions/Action.h"

namespace engine {

class RefArray;

class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return duration_; }
  // Negative or non-finite durations become 0.
  void setDuration(float duration);

  // The finite actions of an array, in order; other entries are skipped with a log line naming `owner`.
  static std::vector<FiniteTimeAction*> listFromArray(const RefArray* actions, const char* owner);

 protected:
  float duration_ = 0;
};

}  // namespace engine
