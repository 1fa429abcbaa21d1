// Eases an interval action with the powerOut curve and a rate.
#include "actions/EaseOut.h"

#include "actions/EaseCurve.h"

namespace engine {

EaseOut* EaseOut::create(ActionInterval* action, float rate) { return createAutoreleased<EaseOut>(action, rate); }

float EaseOut::ease(float t) const { return EaseCurve::powerOut(t, rate_); }

}  // namespace engine
