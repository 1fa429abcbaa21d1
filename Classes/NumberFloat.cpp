// Boxed float.
#include "NumberFloat.h"

NumberFloat* NumberFloat::create(float value) {
  return engine::autoreleased(new NumberFloat(value));
}

// The cast gives null for null or another type; a NaN never equals itself.
bool NumberFloat::isEqual(const engine::RefObject* other) const {
  auto* number = dynamic_cast<const NumberFloat*>(other);
  return number && number->value_ == value_;
}
