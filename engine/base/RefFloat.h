// A boxed float value.
#pragma once
#include "RefObject.h"

namespace engine {

// Boxes a float behind the counted base; create() leaves the sole reference with the pool, so a
// box kept longer needs a retain.
class RefFloat : public RefObject {
 public:
  explicit RefFloat(float value = float()) : value_(value) {}
  static RefFloat* create(float value) {
    auto* object = new RefFloat(value);
    object->autorelease();
    return object;
  }
  float getValue() const { return value_; }
  void setValue(float value) { value_ = value; }

 private:
  float value_;
};

}  // namespace engine
