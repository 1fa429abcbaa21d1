// Boxed int.
#include "NumberInt.h"

NumberInt* NumberInt::create(int value) {
  return engine::autoreleased(new NumberInt(value));
}

// A null or differently typed object fails the cast, so it compares unequal.
bool NumberInt::isEqual(const engine::RefObject* other) const {
  auto* number = dynamic_cast<const NumberInt*>(other);
  return number && number->value_ == value_;
}
