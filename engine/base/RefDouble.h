// A boxed double value.
#pragma once
#include "RefObject.h"

namespace engine {

// Boxes a double behind the counted base; create() hands its only reference to the pool, so
// whoever keeps the box must retain it.
class RefDouble : public RefObject {
 public:
  explicit RefDouble(double value = double()) : value_(value) {}
  static RefDouble* create(double value) {
    auto* object = new RefDouble(value);
    object->autorelease();
    return object;
  }
  double getValue() const { return value_; }
  void setValue(double value) { value_ = value; }

 private:
  double value_;
};

}  // namespace engine
