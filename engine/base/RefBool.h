// A boxed bool value.
#pragma once
#include "RefObject.h"

namespace engine {

// Boxes a bool as a reference-counted object, so that object containers can hold it; create leaves
// its first reference to the autorelease pool.
class RefBool : public RefObject {
 public:
  explicit RefBool(bool value = bool()) : value_(value) {}
  static RefBool* create(bool value) {
    auto* object = new RefBool(value);
    object->autorelease();
    return object;
  }
  bool getValue() const { return value_; }
  void setValue(bool value) { value_ = value; }

 private:
  bool value_;
};

}  // namespace engine
