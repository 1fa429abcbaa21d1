// Eases an interval action with the powerIn curve and a rate.
#include "actions/EaseIn.h"

#include "actions/EaseCurve.h"

namespace engine {

EaseIn* EaseIn::create(ActionInterval* action, float rate) { return createAutoreleased<EaseIn>(action, rate); }

float EaseIn::ease(float t) const { return EaseCurve::powerIn(t, rate_); }

}  // namespace engine
