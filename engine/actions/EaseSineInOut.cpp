// Eases an interval action with the sineInOut curve.
#include "actions/EaseSineInOut.h"

#include "actions/EaseCurve.h"

namespace engine {

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) { return createAutoreleased<EaseSineInOut>(action); }

float EaseSineInOut::ease(float t) const { return EaseCurve::sineInOut(t); }

}  // namespace engine
