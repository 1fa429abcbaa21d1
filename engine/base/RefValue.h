// A boxed plain value (bool, int, float, double), so that containers can hold it.
#pragma once
#include "RefObject.h"

namespace engine {

template <typename T>
class RefValue : public RefObject {
 public:
  explicit RefValue(T value = T()) : value_(value) {}
  static RefValue* create(T value) { return autoreleased(new RefValue(value)); }
  T getValue() const { return value_; }
  void setValue(T value) { value_ = value; }

 private:
  T value_;
};

// Each kind is its own class: a RefInteger is never taken for a RefFloat.
using RefBool = RefValue<bool>;
using RefInteger = RefValue<int>;
using RefFloat = RefValue<float>;
using RefDouble = RefValue<double>;

}  // namespace engine
