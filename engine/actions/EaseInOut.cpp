// Eases an interval action with the powerInOut curve and a rate.
#include "actions/EaseInOut.h"

#include "actions/EaseCurve.h"

namespace engine {

EaseInOut* EaseInOut::create(ActionInterval* action, float rate) { return createAutoreleased<EaseInOut>(action, rate); }

float EaseInOut::ease(float t) const { return EaseCurve::powerInOut(t, rate_); }

}  // namespace engine
