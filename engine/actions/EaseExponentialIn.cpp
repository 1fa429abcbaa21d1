// Eases an interval action with the exponentialIn curve.
#include "actions/EaseExponentialIn.h"

#include "actions/EaseCurve.h"

namespace engine {

EaseExponentialIn* EaseExponentialIn::create(ActionInterval* action) { return createAutoreleased<EaseExponentialIn>(action); }

float EaseExponentialIn::ease(float t) const { return EaseCurve::exponentialIn(t); }

}  // namespace engine
