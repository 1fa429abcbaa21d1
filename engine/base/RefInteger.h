// A boxed int value.
#pragma once
#include "RefObject.h"

namespace engine {

// Boxes an int behind the counted base; create() leaves the sole reference with the pool, so a box
// kept longer needs a retain.
class RefInteger : public RefObject {
 public:
  explicit RefInteger(int value = int()) : value_(value) {}
  static RefInteger* create(int value) {
    auto* object = new RefInteger(value);
    object->autorelease();
    return object;
  }
  int getValue() const { return value_; }
  void setValue(int value) { value_ = value; }

 private:
  int value_;
};

}  // namespace engine
