// Eases an interval action with the sineOut curve.
#include "actions/EaseSineOut.h"

#include "actions/EaseCurve.h"

namespace engine {

EaseSineOut* EaseSineOut::create(ActionInterval* action) { return createAutoreleased<EaseSineOut>(action); }

float EaseSineOut::ease(float t) const { return EaseCurve::sineOut(t); }

}  // namespace engine
