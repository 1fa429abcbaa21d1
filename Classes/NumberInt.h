// A boxed int that carries a number through call-back actions and arrays.
#pragma once
#include "base/RefObject.h"

class NumberInt : public engine::RefObject {
 public:
  explicit NumberInt(int value = 0) : value_(value) {}
  static NumberInt* create(int value);
  int getIntValue() const { return value_; }
  void setIntValue(int value) { value_ = value; }
  // True only for another NumberInt holding the same value.
  bool isEqual(const engine::RefObject* other) const;

 private:
  int value_;
};
