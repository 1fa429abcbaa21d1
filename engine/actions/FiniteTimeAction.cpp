// Duration bookkeeping for finite actions.
#include "actions/FiniteTimeAction.h"

#include <cmath>

#include "base/Log.h"
#include "base/RefArray.h"

namespace engine {

// Limits durations to finite values of 0 or more, and filters a mixed object array into a typed
// list.
void FiniteTimeAction::setDuration(float duration) {
  duration_ = (std::isfinite(duration) && duration > 0) ? duration : 0.0f;
}

// A null array gives an empty list. The pointers are not retained here, so the objects must
// outlive the list's use.
std::vector<FiniteTimeAction*> FiniteTimeAction::listFromArray(const RefArray* actions, const char* owner) {
  std::vector<FiniteTimeAction*> list;
  if (!actions) return list;
  for (RefObject* object : *actions) {
    // A null entry also casts to null, so it is logged and skipped too.
    auto* action = dynamic_cast<FiniteTimeAction*>(object);
    if (action) {
      list.push_back(action);
    } else {
      logWarning("%s: skipped an array entry that is not a finite action", owner);
    }
  }
  return list;
}

}  // namespace engine
