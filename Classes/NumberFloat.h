// A boxed float that carries a number through call-back actions and arrays.
#pragma once
#include "base/RefObject.h"

class NumberFloat : public engine::RefObject {
 public:
  explicit NumberFloat(float value = 0) : value_(value) {}
  static NumberFloat* create(float value);
  float getFloatValue() const { return value_; }
  void setFloatValue(float value) { value_ = value; }
  // True only for another NumberFloat holding an equal value.
  bool isEqual(const engine::RefObject* other) const;

 private:
  float value_;
};
