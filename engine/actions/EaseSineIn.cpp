// Eases an interval action with the sineIn curve.
#include "actions/EaseSineIn.h"

#include "actions/EaseCurve.h"

namespace engine {

EaseSineIn* EaseSineIn::create(ActionInterval* action) { return createAutoreleased<EaseSineIn>(action); }

float EaseSineIn::ease(float t) const { return EaseCurve::sineIn(t); }

}  // namespace engine
