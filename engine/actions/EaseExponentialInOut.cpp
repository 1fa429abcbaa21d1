// Eases an interval action with the exponentialInOut curve.
#include "actions/EaseExponentialInOut.h"

#include "actions/EaseCurve.h"

namespace engine {

EaseExponentialInOut* EaseExponentialInOut::create(ActionInterval* action) { return createAutoreleased<EaseExponentialInOut>(action); }

float EaseExponentialInOut::ease(float t) const { return EaseCurve::exponentialInOut(t); }

}  // namespace engine
