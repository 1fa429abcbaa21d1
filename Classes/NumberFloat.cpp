// Boxed float.
#include "NumberFloat.h"

// Boxes are handed out autoreleased, so a holder must retain one; comparison uses exact float
// equality, without tolerance.
NumberFloat* NumberFloat::create(float value) {
  auto* number = new NumberFloat(value);
  number->autorelease();
  return number;
}

bool NumberFloat::isEqual(const engine::RefObject* other) const {
  auto* number = dynamic_cast<const NumberFloat*>(other);
  return number && number->value_ == value_;
}
