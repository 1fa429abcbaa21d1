// Eases an interval action with the exponentialOut curve.
#include "actions/EaseExponentialOut.h"

#include "actions/EaseCurve.h"

namespace engine {

EaseExponentialOut* EaseExponentialOut::create(ActionInterval* action) { return createAutoreleased<EaseExponentialOut>(action); }

float EaseExponentialOut::ease(float t) const { return EaseCurve::exponentialOut(t); }

}  // namespace engine
